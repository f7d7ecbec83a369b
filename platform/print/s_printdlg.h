#pragma once
// The system's print-dialog record (PRINTDLGA of 32-bit Windows), byte-packed,
// 66 bytes, as printdlga (print_dialog.h) reads and writes it. The handle
// fields stay 0 here: what the dialog hands back comes as records the caller
// owns (PrintDialogRecords), never as addresses.

#include <cstddef>
#include <cstdint>

namespace platform::print {

#pragma pack(push, 1)
struct s_printdlg {
  int32_t l_struct_size = 0;
  int32_t l_hwnd_owner = 0;
  int32_t l_hdevmode = 0;
  int32_t l_hdevnames = 0;
  int32_t l_hdc = 0;
  int32_t l_flags = 0;
  uint16_t ui_nfrompage = 0;
  uint16_t ui_ntopage = 0;
  uint16_t ui_nminpage = 0;
  uint16_t ui_nmaxpage = 0;
  uint16_t ui_ncopies = 0;
  int32_t l_hinstance = 0;
  int32_t l_lcustdata = 0;
  int32_t l_lpfnprinthook = 0;
  int32_t l_lpfnsetuphook = 0;
  int32_t l_lp_print_templatename = 0;
  int32_t l_lp_setup_template_name = 0;
  int32_t l_hprinttemplate = 0;
  int32_t l_hsetuptemplate = 0;
};
#pragma pack(pop)

static_assert(sizeof(s_printdlg) == 66);
static_assert(offsetof(s_printdlg, l_hwnd_owner) == 4);
static_assert(offsetof(s_printdlg, l_hdevmode) == 8);
static_assert(offsetof(s_printdlg, l_hdevnames) == 12);
static_assert(offsetof(s_printdlg, l_hdc) == 16);
static_assert(offsetof(s_printdlg, l_flags) == 20);
static_assert(offsetof(s_printdlg, ui_nfrompage) == 24);
static_assert(offsetof(s_printdlg, ui_ntopage) == 26);
static_assert(offsetof(s_printdlg, ui_nminpage) == 28);
static_assert(offsetof(s_printdlg, ui_nmaxpage) == 30);
static_assert(offsetof(s_printdlg, ui_ncopies) == 32);
static_assert(offsetof(s_printdlg, l_hinstance) == 34);
static_assert(offsetof(s_printdlg, l_lcustdata) == 38);
static_assert(offsetof(s_printdlg, l_lpfnprinthook) == 42);
static_assert(offsetof(s_printdlg, l_lpfnsetuphook) == 46);
static_assert(offsetof(s_printdlg, l_lp_print_templatename) == 50);
static_assert(offsetof(s_printdlg, l_lp_setup_template_name) == 54);
static_assert(offsetof(s_printdlg, l_hprinttemplate) == 58);
static_assert(offsetof(s_printdlg, l_hsetuptemplate) == 62);

}  // namespace platform::print
