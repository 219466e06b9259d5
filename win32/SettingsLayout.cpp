/*
 * Converts a layout table entry into a place in the window's client area, offsetting group members
 * by GroupBox1's own place.
 */
#include "win32/SettingsLayout.h"

namespace kobanto::win32 {

POINT GroupOrigin() {
  const LayoutRect group = LayoutOf(Control::GroupBox1).bounds;
  return {group.left, group.top};
}

RECT PlaceInWindow(const ControlLayout& layout) {
  // Right and bottom carry the width and height, not edges.
  RECT place{layout.bounds.left, layout.bounds.top, layout.bounds.width, layout.bounds.height};
  if (layout.inGroup) {
    const POINT origin = GroupOrigin();
    place.left += origin.x;
    place.top += origin.y;
  }
  return place;
}

}  // namespace kobanto::win32
