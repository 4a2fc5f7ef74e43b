#pragma once
// The provider and domain boxes that the machine tree's dialogs start from.
#include <string>
#include <vector>

class QComboBox;
class QWidget;

namespace gui {

// The provider and domain a dialog starts with, and the names its boxes offer.
struct ProviderDomainChoice {
  std::vector<std::string> providers;
  std::vector<std::string> domains;
  std::string provider;  // pre-set; empty: the default provider is added and chosen
  std::string domain;
  std::string defaultProvider;
};

// The two boxes; the domain box upper-cases what is typed.
class ProviderDomainBoxes {
 public:
  ProviderDomainBoxes(QWidget* parent, const ProviderDomainChoice& choice);
  QComboBox* provider;
  QComboBox* domain;
  std::string Provider() const;
  std::string Domain() const;
  bool Filled() const { return !Provider().empty() && !Domain().empty(); }
};

}  // namespace gui
