#pragma once
// The editor of the data-collection options.
#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <vector>

class QCheckBox;

namespace gui {

// The data-collection options: the 18 facts with their labels.
class DataCollectionOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  DataCollectionOptionsDialog(uint32_t options, QWidget* parent = nullptr);
  uint32_t Options() const;

 private:
  std::vector<QCheckBox*> boxes_;
};

}  // namespace gui
