#pragma once
// The system's print dialog in the modes the preview calls it: asked with
// PD_RETURNDEFAULT it shows nothing and describes the default printer (a
// device-mode record and the printer's whole name); with PD_RETURNDC as well
// it also hands back the printer's device context. Other modes, which would
// wait for the user, are refused.

#include <QString>
#include <cstdint>
#include <memory>

#include "platform/print/device_context.h"
#include "platform/print/s_devmode.h"
#include "platform/print/s_printdlg.h"

namespace platform::print {

inline constexpr int32_t PD_RETURNDC = 0x100;
inline constexpr int32_t PD_RETURNDEFAULT = 0x400;

// The extended errors the dialog leaves (commdlgextendederror).
inline constexpr uint32_t CDERR_STRUCTSIZE = 0x0001;
inline constexpr uint32_t CDERR_INITIALIZATION = 0x0002;
inline constexpr uint32_t PDERR_NODEFAULTPRN = 0x1008;
inline constexpr uint32_t PDERR_CREATEICFAILURE = 0x100A;

// What the dialog hands back, owned by the caller (the record's handle
// fields stay 0).
struct PrintDialogRecords {
  s_devmode devmode;
  QString device_name;                 // the whole name, however long
  std::unique_ptr<DeviceContext> hdc;  // with PD_RETURNDC
};

// True when the default printer was described into `records`; false with
// the reason for commdlgextendederror otherwise: a record whose size is not
// 66, flags without PD_RETURNDEFAULT or with others than these two, no
// default printer, no device context for it.
bool printdlga(s_printdlg& pd, PrintDialogRecords& records);
// The reason of the last printdlga that failed on this thread (0 after one
// that succeeded).
uint32_t commdlgextendederror();

}  // namespace platform::print
