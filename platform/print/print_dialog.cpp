/*
 * Describes the default printer in a device-mode record without showing a dialog. The checks and
 * the making of the device context come before the first write to the caller's records, so a
 * refused call leaves both as they were. Each outcome is also stored per thread, where
 * commdlgextendederror reads it without clearing it.
 */
#include "platform/print/print_dialog.h"

#include <QPageSize>
#include <algorithm>
#include <cstring>

#include "platform/print/printers.h"

namespace platform::print {

namespace {

thread_local uint32_t last_error = 0;

bool failed(uint32_t error) {
  last_error = error;
  return false;
}

// Up to 31 bytes of `text` and a closing zero.
template <size_t N>
void copyName(char (&field)[N], const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  const size_t n = std::min(static_cast<size_t>(bytes.size()), N - 1);
  // Zeroing the whole field first leaves no stale bytes after a short name and keeps the last byte
  // zero for a long one.
  std::memset(field, 0, N);
  std::memcpy(field, bytes.constData(), n);
}

constexpr int32_t DM_ORIENTATION = 0x1, DM_PAPERSIZE = 0x2, DM_COPIES = 0x100,
                  DM_PRINTQUALITY = 0x400, DM_YRESOLUTION = 0x2000, DM_COLLATE = 0x8000,
                  DM_FORMNAME = 0x10000;

}  // namespace

bool printdlga(s_printdlg& pd, PrintDialogRecords& records) {
  if (pd.l_struct_size != static_cast<int32_t>(sizeof(s_printdlg))) return failed(CDERR_STRUCTSIZE);
  // Flags 0x400 and 0x500 pass; 0x100 alone lacks the default request, and 0x402 carries a foreign
  // bit.
  if (!(pd.l_flags & PD_RETURNDEFAULT) || (pd.l_flags & ~(PD_RETURNDEFAULT | PD_RETURNDC)))
    return failed(CDERR_INITIALIZATION);
  const QString name = defaultPrinterName();
  if (name.isEmpty()) return failed(PDERR_NODEFAULTPRN);
  std::unique_ptr<DeviceContext> dc;
  if (pd.l_flags & PD_RETURNDC) {
    dc = DeviceContexts::current().printer(name);
    if (!dc) return failed(PDERR_CREATEICFAILURE);
  }
  const QPageLayout layout = pageLayout(name, 0, 0);
  s_devmode dm;
  copyName(dm.dmdevicename, name);
  dm.dmspecversion = 0x0401;
  dm.dmsize = static_cast<int16_t>(sizeof(s_devmode));
  dm.dmfields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION |
                DM_COLLATE | DM_FORMNAME;
  dm.dmorientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
  dm.dmpapersize = static_cast<int16_t>(layout.pageSize().windowsId());
  dm.dmcopies = 1;
  dm.dmcollate = 1;
  // Without a context both resolutions stay 0.
  if (dc)
    dm.dmprintquality = dm.dmyresolution = static_cast<int16_t>(dc->getDeviceCaps(LOGPIXELSY));
  copyName(dm.dmformname, layout.pageSize().name());
  records.devmode = dm;
  records.device_name = name;
  // Moving a null context in releases one left from an earlier call.
  records.hdc = std::move(dc);
  pd.l_hdevmode = pd.l_hdevnames = pd.l_hdc = 0;
  last_error = 0;
  return true;
}

uint32_t commdlgextendederror() {
  return last_error;
}

}  // namespace platform::print
