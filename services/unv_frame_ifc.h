#pragma once
// What window placement asks of the application's MDI frame. The shell's
// frame implements this interface and registers itself while it is open
// (uf_register in its open, uf_unregister in its close; destroying it
// unregisters it as well). The registered frame is the reference
// `w_genapp_frame` of window placement: valid exactly while the frame is open.

#include <QRect>

class QWidget;

class unv_frame_ifc {
 public:
  virtual ~unv_frame_ifc();

  // The frame's MDI client `mdi_1`: X, Y, Width and Height in window units
  // (pixels), X and Y within the frame's client area (below its menu bar).
  virtual QRect uf_mdi_1_geometry() const = 0;

  // The frame's active sheet (the sheet's own widget, not the MDI sub-window
  // that holds it), or nullptr when no sheet is open.
  virtual QWidget* GetActiveSheet() const = 0;

  // The open frame, or nullptr when none is registered.
  static unv_frame_ifc* uf_open_frame();
  static void uf_register(unv_frame_ifc* frame);
  // Unregisters `frame` when it is the registered one.
  static void uf_unregister(unv_frame_ifc* frame);
};
