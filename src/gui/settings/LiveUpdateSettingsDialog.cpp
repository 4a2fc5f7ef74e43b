#include "gui/settings/LiveUpdateSettingsDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/QtText.h"

namespace gui {

namespace {

constexpr app::ProxyAccessType kAccessTypes[] = {app::ProxyAccessType::Preconfig, app::ProxyAccessType::Direct,
                                                 app::ProxyAccessType::UseProxy};

}  // namespace

LiveUpdateSettingsDialog::LiveUpdateSettingsDialog(app::LiveUpdateSettingsEditor& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setObjectName(QStringLiteral("LiveUpdateSettingsEditor"));
  setWindowTitle(ToQString(app::kLiveUpdateCaption));
  setAccessibleName(windowTitle());

  auto textField = [this](const char* name, std::string app::LiveUpdateSettings::*field) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { settings_.Edit().*field = ToStdString(text); });
    return edit;
  };
  address_ = textField("edUpdateAddress", &app::LiveUpdateSettings::UpdateAddress);
  address_->setPlaceholderText(QStringLiteral("https://"));
  userName_ = textField("edHttpUsername", &app::LiveUpdateSettings::HttpUsername);
  password_ = textField("edHttpPassword", &app::LiveUpdateSettings::HttpPassword);
  password_->setEchoMode(QLineEdit::Password);
  byPass_ = textField("edProxyByPass", &app::LiveUpdateSettings::ProxyByPass);
  port_ = textField("edProxyPort", &app::LiveUpdateSettings::ProxyPort);
  port_->setValidator(new QIntValidator(0, 65535, port_));
  server_ = textField("edProxyServer", &app::LiveUpdateSettings::ProxyServer);

  accessType_ = new QComboBox(this);
  accessType_->setObjectName(QStringLiteral("cbProxyAccessType"));
  for (app::ProxyAccessType type : kAccessTypes) accessType_->addItem(ToQString(app::ProxyAccessTypeName(type)));
  connect(accessType_, &QComboBox::activated, this,
          [this](int index) { settings_.Edit().ProxyAccessType = kAccessTypes[index]; });

  auto* form = new QFormLayout;
  const auto row = [form](const char* label, QWidget* field) {
    form->addRow(QString::fromLatin1(label), field);
    field->setAccessibleName(QString::fromLatin1(label).remove(QLatin1Char('&')));
  };
  row("Update a&ddress", address_);
  row("&User name", userName_);
  row("&Password", password_);
  row("Proxy &access type", accessType_);
  row("Proxy ser&ver", server_);
  row("Proxy p&ort", port_);
  row("Proxy &bypass", byPass_);

  // Tab goes down the fields as they are shown.
  QWidget* fields[] = {address_, userName_, password_, accessType_, server_, port_, byPass_};
  for (size_t i = 1; i < std::size(fields); ++i) setTabOrder(fields[i - 1], fields[i]);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  auto* defaults = new QPushButton(QStringLiteral("Default"), this);
  defaults->setObjectName(QStringLiteral("btnDefault"));
  connect(ok, &QPushButton::clicked, this, [this] {
    settings_.Ok();
    done(Accepted);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    settings_.Cancel();
    Refresh();
    done(Rejected);
  });
  connect(defaults, &QPushButton::clicked, this, [this] {
    settings_.Default();
    Refresh();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(defaults);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  setMinimumWidth(460);
  Refresh();
}

void LiveUpdateSettingsDialog::Refresh() {
  const app::LiveUpdateSettings& values = settings_.Values();
  userName_->setText(ToQString(values.HttpUsername));
  password_->setText(ToQString(values.HttpPassword));
  for (int i = 0; i < static_cast<int>(std::size(kAccessTypes)); ++i)
    if (kAccessTypes[i] == values.ProxyAccessType) accessType_->setCurrentIndex(i);
  server_->setText(ToQString(values.ProxyServer));
  port_->setText(ToQString(values.ProxyPort));
  byPass_->setText(ToQString(values.ProxyByPass));
  address_->setText(ToQString(values.UpdateAddress));
}

void LiveUpdateSettingsDialog::ShowModal() {
  settings_.Show();
  Refresh();
  exec();
}

void LiveUpdateSettingsDialog::reject() {
  // Escape and the close box: closes without restoring.
  settings_.Close();
  QDialog::reject();
}

}  // namespace gui
