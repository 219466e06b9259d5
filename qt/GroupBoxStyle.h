#pragma once

class QStyle;

namespace kobanto::qt {

// The application's style for a group box drawn as Windows draws one: the caption stands on the
// frame's top line, near its left end, and the line stops short of it on either side, so the
// controls below the caption are clear of both. One style for every group box, owned by the
// application.
QStyle* GroupBoxStyle();

}  // namespace kobanto::qt
