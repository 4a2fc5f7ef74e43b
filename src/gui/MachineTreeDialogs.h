#pragma once
// The machine tree's dialogs: "Enumerate Domain", "Enumerate network from IP-Range" with
// its address entry and ignore list, "Add Computer(s)", the date dialog of the fetch
// commands, and the editor of the data-collection options.
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Dialogs.h"

class QComboBox;
class QCheckBox;
class QDateEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace gui {

inline constexpr char kDuplicateIgnoredAddress[] = "Dulicate IP Addresses not allowed";

// The provider and domain a dialog starts with, and the names its boxes offer.
struct ProviderDomainChoice {
  std::vector<std::string> providers;
  std::vector<std::string> domains;
  std::string provider;  // pre-set; empty: the default provider is added and chosen
  std::string domain;
  std::string defaultProvider;
};

// Four numeric segments of an IPv4 address; "." moves to the next one.
class IpAddressEdit : public QWidget {
  Q_OBJECT

 public:
  explicit IpAddressEdit(const QString& accessibleName, QWidget* parent = nullptr);
  // "%d.%d.%d.%d" of the segments (an empty segment counts as 0).
  std::string Text() const;
  bool AllZero() const;
  void Clear();
  void FocusFirst();
  QLineEdit* Segment(int i) const { return segments_[static_cast<size_t>(i)]; }

 signals:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QLineEdit*, 4> segments_{};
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

// "Enumerate Domain".
class EnumerateDomainDialog : public QDialog {
  Q_OBJECT
 public:
  EnumerateDomainDialog(const ProviderDomainChoice& choice, QWidget* parent = nullptr);
  QPushButton* Ok() const { return ok_; }
  QComboBox* DomainBox() const { return boxes_.domain; }
  std::string Provider() const { return boxes_.Provider(); }
  std::string Domain() const { return boxes_.Domain(); }

 private:
  ProviderDomainBoxes boxes_;
  QPushButton* ok_;
};

// "Enumerate network from IP-Range".
class RefreshViaIpRangeDialog : public QDialog {
  Q_OBJECT
 public:
  // `dialogs` shows the refusal of an address listed twice.
  RefreshViaIpRangeDialog(const ProviderDomainChoice& choice, base::Dialogs& dialogs, QWidget* parent = nullptr);
  IpAddressEdit* IgnoreEdit() const { return ignore_; }
  QPushButton* Ok() const { return ok_; }
  std::string Provider() const { return boxes_.Provider(); }
  std::string Domain() const { return boxes_.Domain(); }
  std::string First() const { return from_->Text(); }
  std::string Last() const { return to_->Text(); }
  std::vector<std::string> Ignored() const;
  // Adds the ignore segments' address; false (after the message) when it is listed.
  bool AddIgnored();

 private:
  void UpdateStates();
  base::Dialogs& dialogs_;
  ProviderDomainBoxes boxes_;
  IpAddressEdit* from_;
  IpAddressEdit* to_;
  IpAddressEdit* ignore_;
  QWidget* rangeGroup_;
  QWidget* ignoreGroup_;
  QPushButton* add_;
  QPushButton* remove_;
  QListWidget* ignored_;
  QPushButton* ok_;
};

// "Add Computer(s)" of the machine tree.
class AddMachinesDialog : public QDialog {
  Q_OBJECT
 public:
  AddMachinesDialog(const ProviderDomainChoice& choice, QWidget* parent = nullptr);
  std::string Provider() const { return boxes_.Provider(); }
  std::string Domain() const { return boxes_.Domain(); }
  std::string Names() const;
  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* Ok() const { return ok_; }

 private:
  ProviderDomainBoxes boxes_;
  QPlainTextEdit* memo_;
  QPushButton* ok_;
};

// The date dialog of the fetch commands: the whole days from the chosen date to today.
class FetchDateDialog : public QDialog {
  Q_OBJECT
 public:
  FetchDateDialog(const QString& caption, QDate today, QWidget* parent = nullptr);
  int Days() const;

 private:
  QDate today_;
  QDateEdit* date_;
};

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
