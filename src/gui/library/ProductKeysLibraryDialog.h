#pragma once
// TMachineProductKeysLibrary: the product keys library window, a tab per rule table with
// its grid, buttons and pop-up menu. Closing it (Close, Escape, the close box) saves the
// library. The commands and their questions are app::ProductKeysLibraryEditor's.
#include <QDialog>
#include <array>

#include "app/ProductKeysLibraryEditor.h"

class QAction;
class QPushButton;
class QTabWidget;

namespace gui {

class TVozDbGrid;

class ProductKeysLibraryDialog : public QDialog {
  Q_OBJECT

 public:
  ProductKeysLibraryDialog(app::ProductKeysLibraryEditor& editor, QWidget* parent = nullptr);

  // Shows the window modally; saves the library when it closes.
  void ShowModal();

 private:
  struct Page {
    explicit Page(scan::RuleTable table) : which(table) {}
    scan::RuleTable which;
    TVozDbGrid* grid = nullptr;
    QPushButton* edit = nullptr;
    QPushButton* remove = nullptr;
    QAction* editItem = nullptr;
    QAction* deleteItem = nullptr;
    QAction* clearAll = nullptr;
  };

  QWidget* MakePage(Page& page);
  void AddRule(Page& page);
  void EditRule(Page& page);
  void DeleteRule(Page& page);
  void ClearRules(Page& page);
  void RefreshStates();

  app::ProductKeysLibraryEditor& editor_;
  QTabWidget* tabs_;
  std::array<Page, 2> pages_;
};

}  // namespace gui
