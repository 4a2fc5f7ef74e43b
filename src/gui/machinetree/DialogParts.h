#pragma once
// What the machine tree's dialogs share: their caption band and their OK/Cancel row.

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace gui {

// Adds OK and Cancel to `layout`, bound to accept and reject; returns the OK button.
QPushButton* OkButton(QDialog* dialog, QVBoxLayout* layout);
// Adds a bold title over a line that says what the dialog does.
void Header(QVBoxLayout* layout, const char* title, const char* subtitle);

}  // namespace gui
