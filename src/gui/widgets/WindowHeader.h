#pragma once
// The header band at the top of the program's windows: a bold title over a line that says
// what the window is for, and a picture at the right where the window has one. The two
// texts are the labels lblHeader and lblSubHeader.
#include <QIcon>
#include <QWidget>
#include <string_view>

namespace gui {

QWidget* MakeWindowHeader(std::string_view title, std::string_view subtitle, QWidget* parent,
                          const QIcon& picture = {});

}  // namespace gui
