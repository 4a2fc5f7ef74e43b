#include "gui/settings/SettingsDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/SmbChoice.h"
#include "gui/widgets/QtText.h"
#include "gui/widgets/WindowHeader.h"

namespace gui {

namespace {

constexpr std::string_view kHeader = "Application Settings";
constexpr std::string_view kSubHeader = "Manage application settings.";

struct RuleBox {
  bool app::Settings::*field;
  const char* name;
  const char* caption;
};

// The "Rules" group, in the order the settings are stored.
const RuleBox kRuleBoxes[] = {
    {&app::Settings::EnableWorkDomainCheck, "cbEnableWorkDomainCheck",
     "Enable Workstation / Domain member check on installation"},
    {&app::Settings::AlwaysPing, "cbAlwaysPing", "Always try to Ping each computer before scanning"},
    {&app::Settings::CheckForAdminPrivilege, "cbCheckForAdminPrivilege",
     "Check for Administrator privilege before scanning"},
    {&app::Settings::CheckForRRSRunning, "cbCheckForRRSRunning",
     "Check for Remote Registry Service running before scanning"},
    {&app::Settings::SkipAdminAssureRights, "cbSkipAdminAssureRights", "Skip admin assure privilege check"},
    {&app::Settings::UseAltCredentials, "cbUseAltCredentials", "Use alternate credentials"},
    {&app::Settings::StartRegistryService, "cbStartRegistryService",
     "Start Remote Registry service on remote computer if not started"},
};

void SetTextKeepingCursor(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

}  // namespace

SettingsDialog::SettingsDialog(app::SettingsEditor& setting, QWidget* parent) : QDialog(parent), setting_(setting) {
  setObjectName(QStringLiteral("SettingsEditor"));
  setWindowTitle(ToQString(app::kSettingsCaption));
  setAccessibleName(windowTitle());

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl"));
  tabs_->setAccessibleName(QStringLiteral("Settings pages"));
  const auto addTab = [this](QWidget* page, app::SettingsTab tab) {
    page->setAccessibleName(ToQString(app::SettingsTabCaption(tab)));
    tabs_->addTab(page, page->accessibleName());
  };
  addTab(MakeSettingsTab(), app::SettingsTab::Settings);
  addTab(MakeAdvancedTab(), app::SettingsTab::Advanced);
  addTab(MakeRegistryKeysTab("Registry Key for Automatic Scanner", &app::Settings::AutoScannerHKLM,
                             &app::Settings::AutoScannerHKCU, "edAutoScannerHKLM", "edAutoScannerHKCU"),
         app::SettingsTab::DigitalProductID);
  addTab(MakeRegistryKeysTab("Registry Key for Known License Names", &app::Settings::KnownNamesHKLM,
                             &app::Settings::KnownNamesHKCU, "edKnownNamesHKLM", "edKnownNamesHKCU"),
         app::SettingsTab::KnownLicenseNames);
  addTab(MakeNetworkTab(), app::SettingsTab::Network);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("btnOK"));
  ok_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(ok_, &QPushButton::clicked, this, [this] {
    // A delay still being typed counts.
    delayMin_->interpretText();
    delayMax_->interpretText();
    setting_.Ok();
    done(Accepted);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    setting_.Cancel();
    Refresh();
    done(Rejected);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 10);
  layout->addWidget(MakeWindowHeader(kHeader, kSubHeader, this));
  auto* body = new QVBoxLayout;
  body->setContentsMargins(10, 4, 10, 0);
  body->addWidget(tabs_, 1);
  body->addLayout(buttons);
  layout->addLayout(body, 1);
  setMinimumWidth(600);
  Refresh();
}

QWidget* SettingsDialog::MakeSettingsTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsSettings"));

  auto* enumLabel = new QLabel(QStringLiteral("Always open this Enum file on startup"), page);
  enumLoad_ = new QLineEdit(page);
  enumLoad_->setObjectName(QStringLiteral("edEnumLoad"));
  enumLoad_->setAccessibleName(enumLabel->text());
  enumLabel->setBuddy(enumLoad_);
  auto* browse = new QToolButton(page);
  browse->setObjectName(QStringLiteral("btnEnumLoadBrowse"));
  browse->setText(QStringLiteral("..."));
  browse->setAccessibleName(QStringLiteral("Choose the Enum file"));
  browse->setToolTip(browse->accessibleName());
  connect(enumLoad_, &QLineEdit::textEdited, this, [this](const QString& text) {
    setting_.SetEnumFileToLoad(ToStdString(text));
    Refresh();
  });
  connect(browse, &QToolButton::clicked, this, [this] {
    setting_.BrowseEnumFileToLoad();
    Refresh();
  });
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(enumLoad_, 1);
  fileRow->addWidget(browse);

  auto* rules = new QGroupBox(QStringLiteral("Rules"), page);
  rules->setObjectName(QStringLiteral("gbRules"));
  auto* rulesLayout = new QVBoxLayout(rules);
  for (const RuleBox& rule : kRuleBoxes) {
    auto* box = new QCheckBox(QString::fromLatin1(rule.caption), rules);
    box->setObjectName(QString::fromLatin1(rule.name));
    connect(box, &QCheckBox::clicked, this, [this, field = rule.field](bool checked) {
      setting_.SetCheck(field, checked);
      Refresh();
    });
    rulesLayout->addWidget(box);
    checks_.emplace_back(rule.field, box);
  }

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(enumLabel);
  layout->addLayout(fileRow);
  layout->addWidget(rules);
  layout->addStretch(1);
  return page;
}

QWidget* SettingsDialog::MakeAdvancedTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsAdvanced"));

  auto* live = new QGroupBox(QStringLiteral("Live Results for all actions"), page);
  live->setObjectName(QStringLiteral("gbLiveResults"));
  liveResults_ = new QCheckBox(QStringLiteral("&Enable live results when application is working"), live);
  liveResults_->setObjectName(QStringLiteral("cbLiveResults"));
  connect(liveResults_, &QCheckBox::clicked, this, [this](bool checked) {
    setting_.SetCheck(&app::Settings::LiveResults, checked);
    Refresh();
  });
  (new QVBoxLayout(live))->addWidget(liveResults_);

  auto* multi = new QGroupBox(QStringLiteral("Multi Tasking"), page);
  multi->setObjectName(QStringLiteral("gbMultiTasking"));
  auto* threadsLabel = new QLabel(QStringLiteral("Active threads"), multi);
  multiThreads_ = new QSpinBox(multi);
  multiThreads_->setObjectName(QStringLiteral("seMultiThreads"));
  multiThreads_->setRange(app::kMinMultiThreads, app::kMaxMultiThreads);
  multiThreads_->setAccessibleName(threadsLabel->text());
  threadsLabel->setBuddy(multiThreads_);
  connect(multiThreads_, &QSpinBox::valueChanged, this, [this](int count) {
    if (refreshing_) return;
    setting_.SetMultiThreads(count);
    Refresh();
  });
  threadWarning_ = new QLabel(multi);
  threadWarning_->setObjectName(QStringLiteral("lblMultiThreads"));
  threadWarning_->setWordWrap(true);
  QPalette warning = threadWarning_->palette();
  warning.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
  threadWarning_->setPalette(warning);
  auto* threadsRow = new QHBoxLayout;
  threadsRow->addWidget(threadsLabel);
  threadsRow->addWidget(multiThreads_);
  threadsRow->addStretch(1);
  auto* multiLayout = new QVBoxLayout(multi);
  multiLayout->addLayout(threadsRow);
  multiLayout->addWidget(threadWarning_);

  // How long each scan worker waits before it starts, at random between the two values.
  auto* delay = new QGroupBox(QStringLiteral("Scan start delay"), page);
  delay->setObjectName(QStringLiteral("gbScanStartDelay"));
  auto makeDelay = [&](const char* name, const QString& accessible) {
    auto* box = new QSpinBox(delay);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, app::kMaxScanStartDelayMs);
    box->setSingleStep(500);
    box->setSuffix(QStringLiteral(" ms"));
    box->setAccessibleName(accessible);
    // The two bounds are reconciled when a box is left (or on "OK"), not at each keystroke:
    // typing 2000 passes through 2, which would drag the shortest delay down with it.
    box->setKeyboardTracking(false);
    connect(box->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, [this] { ok_->setEnabled(true); });
    return box;
  };
  delayMin_ = makeDelay("seScanStartDelayMin", QStringLiteral("Shortest scan start delay"));
  delayMax_ = makeDelay("seScanStartDelayMax", QStringLiteral("Longest scan start delay"));
  // The box being changed wins: a shortest delay above the longest raises it, a longest
  // below the shortest lowers that.
  connect(delayMin_, &QSpinBox::valueChanged, this, [this](int shortest) {
    if (refreshing_) return;
    setting_.SetScanStartDelay(shortest, std::max(shortest, delayMax_->value()));
    Refresh();
  });
  connect(delayMax_, &QSpinBox::valueChanged, this, [this](int longest) {
    if (refreshing_) return;
    setting_.SetScanStartDelay(std::min(longest, delayMin_->value()), longest);
    Refresh();
  });
  auto* delayLabel = new QLabel(QStringLiteral("Each machine waits at random between"), delay);
  auto* andLabel = new QLabel(QStringLiteral("and"), delay);
  auto* delayNote = new QLabel(QStringLiteral("before its scan starts (0 and 0: no wait)."), delay);
  auto* delayRow = new QHBoxLayout;
  delayRow->addWidget(delayMin_);
  delayRow->addWidget(andLabel);
  delayRow->addWidget(delayMax_);
  delayRow->addStretch(1);
  auto* delayLayout = new QVBoxLayout(delay);
  delayLayout->addWidget(delayLabel);
  delayLayout->addLayout(delayRow);
  delayLayout->addWidget(delayNote);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(live);
  layout->addWidget(multi);
  layout->addWidget(delay);
  layout->addStretch(1);
  return page;
}

// The network the program works on: a lab or real Windows machines over SMB, from the
// program's next start.
QWidget* SettingsDialog::MakeNetworkTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsNetwork"));
  labChoice_ = new QRadioButton(QStringLiteral("&Simulated network (lab)"), page);
  labChoice_->setObjectName(QStringLiteral("rbLabNetwork"));
  smbChoice_ = new QRadioButton(QStringLiteral("&Real Windows network (SMB)"), page);
  smbChoice_->setObjectName(QStringLiteral("rbSmbNetwork"));
#if !QUORVANE_HAVE_SMB
  smbChoice_->setText(QStringLiteral("Real Windows network (SMB): not in this build"));
  smbChoice_->setEnabled(false);
#endif
  connect(labChoice_, &QRadioButton::clicked, this, [this] {
    setting_.SetSmbNetwork(false);
    Refresh();
  });
  connect(smbChoice_, &QRadioButton::clicked, this, [this] {
    setting_.SetSmbNetwork(true);
    Refresh();
  });

  labBox_ = new QGroupBox(QStringLiteral("Simulated network (lab)"), page);
  labBox_->setObjectName(QStringLiteral("gbLab"));
  auto* label = new QLabel(QStringLiteral("Lab folder (empty: the bundled demo lab)"), labBox_);
  labFolder_ = new QLineEdit(labBox_);
  labFolder_->setObjectName(QStringLiteral("edLabFolder"));
  labFolder_->setPlaceholderText(QStringLiteral("the bundled demo lab"));
  labFolder_->setAccessibleName(QStringLiteral("Lab folder"));
  label->setBuddy(labFolder_);
  connect(labFolder_, &QLineEdit::textEdited, this, [this](const QString& text) {
    setting_.SetLabFolder(ToStdString(text));
    Refresh();
  });
  auto* browse = new QToolButton(labBox_);
  browse->setObjectName(QStringLiteral("btnLabFolderBrowse"));
  browse->setText(QStringLiteral("..."));
  browse->setAccessibleName(QStringLiteral("Choose the lab by its lab.json"));
  browse->setToolTip(browse->accessibleName());
  connect(browse, &QToolButton::clicked, this, [this] {
    setting_.BrowseLabFolder();
    Refresh();
  });
  auto* demo = new QPushButton(QStringLiteral("&Demo lab"), labBox_);
  demo->setObjectName(QStringLiteral("btnDemoLab"));
  connect(demo, &QPushButton::clicked, this, [this] {
    setting_.SetLabFolder({});
    Refresh();
  });
  auto* row = new QHBoxLayout;
  row->addWidget(labFolder_, 1);
  row->addWidget(browse);
  row->addWidget(demo);
  auto* labLayout = new QVBoxLayout(labBox_);
  labLayout->addWidget(label);
  labLayout->addLayout(row);

  smbBox_ = new QGroupBox(QStringLiteral("Real Windows network (SMB)"), page);
  smbBox_->setObjectName(QStringLiteral("gbSmb"));
  smbUser_ = new QLineEdit(smbBox_);
  smbUser_->setObjectName(QStringLiteral("edSmbUser"));
  smbUser_->setPlaceholderText(QStringLiteral("DOMAIN\\name (empty: an anonymous session)"));
  smbUser_->setAccessibleName(QStringLiteral("Account"));
  connect(smbUser_, &QLineEdit::textEdited, this, [this](const QString& text) {
    setting_.SetSmbUser(ToStdString(text));
    Refresh();
  });
  smbPassword_ = new QLineEdit(smbBox_);
  smbPassword_->setObjectName(QStringLiteral("edSmbPassword"));
  smbPassword_->setEchoMode(QLineEdit::Password);
  smbPassword_->setAccessibleName(QStringLiteral("Password"));
  connect(smbPassword_, &QLineEdit::textEdited, this, [this](const QString& text) {
    setting_.SetSmbPassword(ToStdString(text));
    Refresh();
  });
  smbMachines_ = new QPlainTextEdit(smbBox_);
  smbMachines_->setObjectName(QStringLiteral("meSmbMachines"));
  smbMachines_->setAccessibleName(QStringLiteral("Machines"));
  smbMachines_->setPlaceholderText(QStringLiteral("CORP\\PC-01\nCORP\\FILES=10.0.0.5\nCORP\\10.0.0.1-10.0.0.254"));
  smbMachines_->setTabChangesFocus(true);
  connect(smbMachines_, &QPlainTextEdit::textChanged, this, [this] {
    if (refreshing_) return;
    setting_.SetSmbMachines(ToStdString(smbMachines_->toPlainText()));
    Refresh();
  });
  auto* machinesNote = new QLabel(
      QStringLiteral("One entry a line: DOMAIN\\MACHINE, DOMAIN\\MACHINE=ADDRESS, or DOMAIN\\FIRST-LAST for the "
                     "machines of an IPv4 address range that have names."),
      smbBox_);
  machinesNote->setWordWrap(true);
  smbProblem_ = new QLabel(smbBox_);
  smbProblem_->setObjectName(QStringLiteral("lblSmbMachinesProblem"));
  smbProblem_->setWordWrap(true);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Account"), smbUser_);
  form->addRow(QStringLiteral("&Password"), smbPassword_);
  form->addRow(QStringLiteral("&Machines"), smbMachines_);
  auto* smbLayout = new QVBoxLayout(smbBox_);
  smbLayout->addLayout(form);
  smbLayout->addWidget(machinesNote);
  smbLayout->addWidget(smbProblem_);

  auto* note = new QLabel(QStringLiteral("The program works on the network chosen here from its next start."), page);
  note->setObjectName(QStringLiteral("lblNetworkNote"));
  note->setWordWrap(true);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(labChoice_);
  layout->addWidget(labBox_);
  layout->addWidget(smbChoice_);
  layout->addWidget(smbBox_);
  layout->addWidget(note);
  layout->addStretch(1);
  return page;
}

QLineEdit* SettingsDialog::AddKeyEdit(std::string app::Settings::*field, const char* name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(name));
  connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
    setting_.SetRegistryKey(field, ToStdString(text));
    Refresh();
  });
  keys_.emplace_back(field, edit);
  return edit;
}

QWidget* SettingsDialog::MakeRegistryKeysTab(const char* group, std::string app::Settings::*hklm,
                                             std::string app::Settings::*hkcu, const char* hklmName,
                                             const char* hkcuName) {
  auto* page = new QWidget;
  auto* box = new QGroupBox(QString::fromLatin1(group), page);
  auto* form = new QFormLayout(box);
  QLineEdit* machine = AddKeyEdit(hklm, hklmName);
  QLineEdit* user = AddKeyEdit(hkcu, hkcuName);
  machine->setAccessibleName(QStringLiteral("%1, HKEY_LOCAL_MACHINE").arg(QString::fromLatin1(group)));
  user->setAccessibleName(QStringLiteral("%1, HKEY_CURRENT_USER").arg(QString::fromLatin1(group)));
  form->addRow(QStringLiteral("HKEY_LOCAL_MACHINE"), machine);
  form->addRow(QStringLiteral("HKEY_CURRENT_USER"), user);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(box);
  layout->addStretch(1);
  return page;
}

void SettingsDialog::Refresh() {
  refreshing_ = true;
  const app::Settings& values = setting_.Values();
  SetTextKeepingCursor(enumLoad_, ToQString(values.EnumFileToLoad));
  for (auto& [field, box] : checks_) box->setChecked(values.*field);
  liveResults_->setChecked(values.LiveResults);
  liveResults_->setEnabled(setting_.LiveResultsEnabled());
  multiThreads_->setValue(values.MultiThreads);
  threadWarning_->setText(ToQString(setting_.ThreadWarning()));
  delayMin_->setValue(values.ScanStartDelayMin);
  delayMax_->setValue(values.ScanStartDelayMax);
  for (auto& [field, edit] : keys_) SetTextKeepingCursor(edit, ToQString(values.*field));
  SetTextKeepingCursor(labFolder_, ToQString(values.LabFolder));
  const bool smb = setting_.SmbNetwork();
  labChoice_->setChecked(!smb);
  smbChoice_->setChecked(smb);
  labBox_->setEnabled(!smb);
  smbBox_->setEnabled(smb);
  SetTextKeepingCursor(smbUser_, ToQString(values.SmbUser));
  SetTextKeepingCursor(smbPassword_, ToQString(values.SmbPassword));
  // The editor keeps what the user typed (blank lines, comments) while it means the stored list.
  if (app::StoredMachineList(ToStdString(smbMachines_->toPlainText())) != values.SmbMachines)
    smbMachines_->setPlainText(ToQString(app::MachineListLines(values.SmbMachines)));
  smbProblem_->setText(ToQString(app::MachineListProblem(ToStdString(smbMachines_->toPlainText()))));
  ok_->setEnabled(setting_.OkEnabled());
  refreshing_ = false;
}

void SettingsDialog::ShowModal(app::SettingsTab tab) {
  setting_.Show(tab);
  Refresh();
  tabs_->setCurrentIndex(static_cast<int>(tab));
  exec();
}

void SettingsDialog::reject() {
  // Escape and the close box: what is shown stays in force, nothing is stored.
  setting_.Close();
  QDialog::reject();
}

}  // namespace gui
