#include "gui/machinetree/ProviderDomainBoxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <QWidget>

#include "gui/widgets/QtText.h"

namespace gui {

namespace {

// Letters typed into the domain box become capitals.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

ProviderDomainBoxes::ProviderDomainBoxes(QWidget* parent, const ProviderDomainChoice& choice)
    : provider(new QComboBox(parent)), domain(new QComboBox(parent)) {
  provider->setEditable(true);
  domain->setEditable(true);
  provider->setAccessibleName(QStringLiteral("Provider"));
  domain->setAccessibleName(QStringLiteral("Domain/Workgroup"));
  domain->lineEdit()->setValidator(new UpperCaseValidator(domain));
  for (const std::string& p : choice.providers) provider->addItem(ToQString(p));
  for (const std::string& d : choice.domains) domain->addItem(ToQString(d));
  if (choice.provider.empty()) {
    if (provider->findText(ToQString(choice.defaultProvider)) < 0) provider->addItem(ToQString(choice.defaultProvider));
    provider->setCurrentText(ToQString(choice.defaultProvider));
  } else {
    provider->setCurrentText(ToQString(choice.provider));
  }
  domain->setCurrentText(ToQString(choice.domain));
}

std::string ProviderDomainBoxes::Provider() const { return ToStdString(provider->currentText().trimmed()); }
std::string ProviderDomainBoxes::Domain() const { return ToStdString(domain->currentText().trimmed()); }

}  // namespace gui
