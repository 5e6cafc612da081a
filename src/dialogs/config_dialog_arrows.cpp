// The spin arrows of the configuration dialog: the logical unit's and the VISA name's step to
// the next value the suite still has free, the bus address's within the dialog's range;
// SB_LINEUP raises, SB_LINEDOWN lowers, every other code only reloads the controls.
// An arrow takes the values without validating them: a value out of range (a stored bus
// address of 31) is OK's to refuse, not every arrow's to prompt for.
#include <cstdint>
#include <cstdio>

#include "contract/entry_naming.h"
#include "contract/module_context.h"
#include "dialogs/config_dialog.h"
#include "dialogs/dialog_ids.h"
#include "entries/entry_defaults.h"
#include "entries/numbered_name.h"
#include "entries/taken_values.h"
#include "settings/install_settings.h"

namespace brisel {

void CConfigDialog::OnVScroll(int code, int bar) {
  switch (bar) {
    case kIdConfigLogicalUnitArrows:
      UpdateDataUnchecked();  // a typed name survives the step
      step_logical_unit(code);
      break;
    case kIdConfigBusAddressArrows:
      UpdateDataUnchecked();
      step_bus_address(code);
      break;
    case kIdConfigVisaArrows:
      if (visa_present(context()) == 0) return;
      UpdateDataUnchecked();
      step_visa_name(code);
      break;
    default:
      return;
  }
  UpdateData(false);
}

void CConfigDialog::step_logical_unit(int code) {
  const TakenValues taken(context(), own_key());
  if (code == kSbLineDown) {
    for (int32_t unit = m_record.logicalUnit > 1 ? m_record.logicalUnit - 1 : 0; unit >= 1;
         --unit) {
      if (taken.unit_free(unit)) {
        m_record.logicalUnit = unit;
        return;
      }
    }
  } else if (code == kSbLineUp) {
    for (int32_t unit = m_record.logicalUnit; unit < INT32_MAX;) {
      ++unit;
      if (taken.unit_free(unit)) {
        m_record.logicalUnit = unit;
        return;
      }
    }
  }
}

void CConfigDialog::step_bus_address(int code) {
  if (code == kSbLineDown) {
    m_record.busAddress =
        m_record.busAddress <= kBusAddressMin ? kBusAddressMin : m_record.busAddress - 1;
  } else if (code == kSbLineUp) {
    m_record.busAddress =
        m_record.busAddress >= kBusAddressMax ? kBusAddressMax : m_record.busAddress + 1;
  }
}

// Steps from the number of the VISA name shown, which the bar's range may not reach (a
// stored GPIB40000); a name without a number, or with a negative one, counts as number 0.
void CConfigDialog::step_visa_name(int code) {
  const TakenValues taken(context(), own_key());
  const int32_t shown = visa_name_number(m_record.visaName);
  const int32_t from = shown > 0 ? shown : 0;
  char name[kVisaNameTextSize];
  auto take_if_free = [&](int32_t number) {
    format_numbered_name(name, sizeof name, kVisaPrefix, number);
    if (!taken.visa_name_free(name)) return false;
    std::snprintf(m_record.visaName, sizeof m_record.visaName, "%s", name);
    keep_visa_number_in_bar(true);
    return true;
  };
  if (code == kSbLineDown) {
    for (int32_t number = from - 1; number >= 0; --number) {
      if (take_if_free(number)) return;
    }
  } else if (code == kSbLineUp) {
    for (int32_t number = from; number < INT32_MAX;) {
      if (take_if_free(++number)) return;
    }
  }
}

}  // namespace brisel
