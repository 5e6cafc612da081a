// The fake dialog view's templates, read from the resource script the DLL is built from.
#include <map>
#include <stdexcept>
#include <string>

#include "fake_dialog_view.h"
#include "module_resource_script.h"
#include "resource_script.h"

namespace brisel::fakes {

namespace {

// Window classes match exactly and case-sensitively. "Button" covers several kinds, so its styles
// decide. What the fake cannot express throws, so a template fails while it is read instead of
// yielding a control that behaves wrongly.
ControlKind kind_of(const ResourceControl& control) {
  const std::string& name = control.window_class;
  if (name == "Static") return ControlKind::kStatic;
  if (name == "Edit") return ControlKind::kEdit;
  if (name == "ScrollBar") return ControlKind::kScrollBar;
  if (name == "ListBox") return ControlKind::kListBox;
  if (name == "Button") {
    if (control.has("BS_AUTOCHECKBOX") || control.has("BS_CHECKBOX")) return ControlKind::kCheckBox;
    if (control.has("BS_GROUPBOX")) return ControlKind::kGroupBox;
    // Without this check these buttons would fall through to kButton, and click() would treat them
    // as push buttons.
    for (const char* other :
         {"BS_RADIOBUTTON", "BS_AUTORADIOBUTTON", "BS_3STATE", "BS_AUTO3STATE"}) {
      if (control.has(other)) {
        throw std::invalid_argument("the fake dialog view has no " + std::string(other) +
                                    " control (id " + std::to_string(control.id) + ")");
      }
    }
    return ControlKind::kButton;
  }
  throw std::invalid_argument("the fake dialog view has no control of class \"" + name + "\" (id " +
                              std::to_string(control.id) + ")");
}

// Fields not set here keep FakeControl's defaults: limit 32767, scroll range 0 to 0, no selection.
FakeControl fake_control(const ResourceControl& written) {
  FakeControl control;
  control.id = written.id;
  control.kind = kind_of(written);
  control.text = written.text;
  // The style is looked up as one string with its NOT, so a control counts as visible unless the
  // script says otherwise.
  control.visible = !written.has("NOT WS_VISIBLE");
  control.enabled = !written.has("WS_DISABLED");
  control.read_only = written.has("ES_READONLY");
  control.sorted = written.has("LBS_SORT");
  control.notify = written.has("SS_NOTIFY");
  return control;
}

}  // namespace

std::map<int, FakeDialogTemplate> dialog_templates(const std::string& script,
                                                   const std::string& ids_header) {
  std::map<int, FakeDialogTemplate> templates;
  for (const auto& [id, dialog] : resource_dialogs(script, defined_ids(ids_header))) {
    FakeDialogTemplate& fake = templates[id];
    fake.caption = dialog.caption;
    for (const ResourceControl& control : dialog.controls) {
      // Without a BS_DEFPUSHBUTTON, Enter sends IDOK.
      if (control.has("BS_DEFPUSHBUTTON")) fake.default_button = control.id;
      // Template order is kept, and lookups by id or by label text take the first match.
      fake.controls.push_back(fake_control(control));
    }
  }
  return templates;
}

// Returns a copy, so a runner can change its templates without touching the shared map. If reading
// throws, the static stays uninitialised and the next call tries again.
std::map<int, FakeDialogTemplate> module_dialog_templates() {
  // Read once: runners are made by the thousand in the fuzz targets and benchmarks.
  static const std::map<int, FakeDialogTemplate> templates =
      dialog_templates(kModuleResourceScript, kModuleDialogIds);
  return templates;
}

}  // namespace brisel::fakes
