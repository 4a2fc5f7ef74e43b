#pragma once
// A status bar pane that turns into a blinking "Cancel" button while its workers run:
// ShowButton(true) puts the caption aside and shows "Cancel" centred in a raised frame,
// blinking red; captions set meanwhile are kept aside too and shown when ShowButton(false)
// restores the pane.
#include <QFrame>
#include <QString>
#include <QTimer>

namespace gui {

inline constexpr char kCancelCaption[] = "Cancel";

class TBaseThreadCancelStatusPane : public QFrame {
  Q_OBJECT

 public:
  explicit TBaseThreadCancelStatusPane(QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  // Where the caption sits while no button shows (left and centred by default).
  void SetAlignment(Qt::Alignment alignment);
  Qt::Alignment Alignment() const { return alignment_; }  // as drawn now
  // The caption on screen ("Cancel" while the button shows).
  QString ShownCaption() const;
  void SetShowButton(bool show);
  bool ShowButton() const { return showButton_; }
  // Whether the blink currently paints the pane red.
  bool BlinkRed() const { return blinkRed_; }

  QSize sizeHint() const override;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // A press on the pane while it shows its button.
  virtual void ButtonPressed() = 0;
  void Press(bool pressed);

 private:
  QString caption_;
  bool showButton_ = false;
  bool blinkRed_ = false;
  int savedFrame_ = 0;
  Qt::Alignment savedAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  QTimer blink_;
};

}  // namespace gui
