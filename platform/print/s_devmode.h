/*
 * Fixes the record's byte layout and has the compiler check it. The order and width of the fields
 * are the layout itself, so inserting, widening or moving one shifts others and stops the build at
 * the assertions below. Every field starts at zero, which lets printdlga set just the ones it
 * knows.
 */
#pragma once
// The first 148 bytes of the system's device-mode record (DEVMODEA up to and
// including dmReserved2), byte-packed, as printdlga fills it for the default
// printer. dmdevicename holds at most 31 bytes of the name and its closing
// zero; the whole name comes beside the record (PrintDialogRecords).

#include <cstddef>
#include <cstdint>

namespace platform::print {

#pragma pack(push, 1)
struct s_devmode {
  char dmdevicename[32] = {};
  int16_t dmspecversion = 0;
  int16_t dmdriverversion = 0;
  // The record's own size in bytes; printdlga writes 148.
  int16_t dmsize = 0;
  int16_t dmdriverextra = 0;
  // One bit for each field or group declared as filled; printdlga's seven bits add up to 0x1A503.
  int32_t dmfields = 0;
  // 1 is portrait and 2 landscape, as in pageLayout.
  int16_t dmorientation = 0;
  int16_t dmpapersize = 0;
  int16_t dmpaperlength = 0;
  int16_t dmpaperwidth = 0;
  int16_t dmscale = 0;
  int16_t dmcopies = 0;
  int16_t dmdefaultsource = 0;
  // printdlga stores dots per inch here, the same number as in dmyresolution.
  int16_t dmprintquality = 0;
  int16_t dmcolor = 0;
  int16_t dmduplex = 0;
  int16_t dmyresolution = 0;
  int16_t dmttoption = 0;
  int16_t dmcollate = 0;
  char dmformname[32] = {};
  // These two bytes at 102 bring the 32-bit fields that follow to 104, a multiple of four.
  int16_t dmlogpixels = 0;
  int32_t dmbitsperpel = 0;
  int32_t dmpelswidth = 0;
  int32_t dmpelsheight = 0;
  int32_t dmdisplayflags = 0;
  int32_t dmdisplayfrequency = 0;
  int32_t dmicmmethod = 0;
  int32_t dmicmintent = 0;
  int32_t dmmediatype = 0;
  int32_t dmdithertype = 0;
  int32_t dmreserved1 = 0;
  int32_t dmreserved2 = 0;
};
#pragma pack(pop)

// The sum is 32 for the device name, 8 for four short fields, 4 for the mask, 26 for thirteen
// short fields, 32 for the form name, 2 for dmlogpixels and 44 for eleven 32-bit fields.
static_assert(sizeof(s_devmode) == 148);
// The offsets catch what the total cannot: two fields of different widths exchanged leave the size
// at 148.
static_assert(offsetof(s_devmode, dmspecversion) == 32);
static_assert(offsetof(s_devmode, dmdriverversion) == 34);
static_assert(offsetof(s_devmode, dmsize) == 36);
static_assert(offsetof(s_devmode, dmdriverextra) == 38);
static_assert(offsetof(s_devmode, dmfields) == 40);
static_assert(offsetof(s_devmode, dmorientation) == 44);
static_assert(offsetof(s_devmode, dmpapersize) == 46);
static_assert(offsetof(s_devmode, dmpaperlength) == 48);
static_assert(offsetof(s_devmode, dmpaperwidth) == 50);
static_assert(offsetof(s_devmode, dmscale) == 52);
static_assert(offsetof(s_devmode, dmcopies) == 54);
static_assert(offsetof(s_devmode, dmdefaultsource) == 56);
static_assert(offsetof(s_devmode, dmprintquality) == 58);
static_assert(offsetof(s_devmode, dmcolor) == 60);
static_assert(offsetof(s_devmode, dmduplex) == 62);
static_assert(offsetof(s_devmode, dmyresolution) == 64);
static_assert(offsetof(s_devmode, dmttoption) == 66);
static_assert(offsetof(s_devmode, dmcollate) == 68);
static_assert(offsetof(s_devmode, dmformname) == 70);
static_assert(offsetof(s_devmode, dmlogpixels) == 102);
static_assert(offsetof(s_devmode, dmbitsperpel) == 104);
static_assert(offsetof(s_devmode, dmpelswidth) == 108);
static_assert(offsetof(s_devmode, dmpelsheight) == 112);
static_assert(offsetof(s_devmode, dmdisplayflags) == 116);
static_assert(offsetof(s_devmode, dmdisplayfrequency) == 120);
static_assert(offsetof(s_devmode, dmicmmethod) == 124);
static_assert(offsetof(s_devmode, dmicmintent) == 128);
static_assert(offsetof(s_devmode, dmmediatype) == 132);
static_assert(offsetof(s_devmode, dmdithertype) == 136);
static_assert(offsetof(s_devmode, dmreserved1) == 140);
static_assert(offsetof(s_devmode, dmreserved2) == 144);

}  // namespace platform::print
