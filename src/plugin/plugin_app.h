// The application object: start-up when the module is attached, shut-down when it is
// detached or when start-up refused the load.
#pragma once

namespace brisel {

struct ModuleContext;

inline constexpr char kFatalUtilityText[] = "Unable to load tarnex dll";
inline constexpr char kFatalCaption[] = "FATAL ERROR";
inline constexpr unsigned kDialogBackground = 0x00C0C0C0;  // red, green, blue 192
inline constexpr unsigned kDialogText = 0x00000000;

// The framework part of an application: what CPluginApp overrides.
class PluginAppBase {
 public:
  virtual ~PluginAppBase() = default;
  virtual int InitInstance() { return 1; }
  virtual int ExitInstance() { return 0; }
};

class CPluginApp : public PluginAppBase {
 public:
  explicit CPluginApp(ModuleContext& context) : context_(context) {}
  int InitInstance() override;
  int ExitInstance() override;

 private:
  ModuleContext& context_;
};

// Shows text under "FATAL ERROR" and ends the process with exit code 1.
void fatal_error(ModuleContext& context, const char* text);

// The attach sequence: start-up, and on refusal shut-down at once. False refuses the load.
bool attach_application(PluginAppBase& app);
enum class Detach {
  unload,        // FreeLibrary: the process goes on
  process_exit,  // the process is ending (DllMain's reserved argument is not null)
};
// The detach sequence: shut-down on an unload. At process exit nothing runs: the libraries
// the module bound may already be detached, none may be freed from inside DllMain then,
// and the system reclaims everything.
void detach_application(PluginAppBase& app, Detach kind = Detach::unload);

}  // namespace brisel
