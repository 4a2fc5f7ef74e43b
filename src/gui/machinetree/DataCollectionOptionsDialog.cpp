#include "gui/machinetree/DataCollectionOptionsDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/machinetree/DialogParts.h"
#include "gui/widgets/QtText.h"
#include "tables/OptionsTable.h"

namespace gui {

DataCollectionOptionsDialog::DataCollectionOptionsDialog(uint32_t options, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Data Collection Options"));
  setObjectName(QStringLiteral("DataCollectionOptions"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Facts collected about each machine when the machine tree is scanned:")));
  auto* grid = new QGridLayout;
  const auto fields = tables::OptionsLayout().fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    auto* box = new QCheckBox(ToQString(fields[i].Caption()));
    box->setObjectName(ToQString(fields[i].name));
    box->setChecked((options >> (i + 1) & 1u) != 0);
    grid->addWidget(box, static_cast<int>(i % 9), static_cast<int>(i / 9));
    boxes_.push_back(box);
  }
  layout->addLayout(grid);
  OkButton(this, layout);
}

uint32_t DataCollectionOptionsDialog::Options() const {
  uint32_t options = 1;
  for (size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i]->isChecked()) options |= 1u << (i + 1);
  return options;
}

}  // namespace gui
