#pragma once
// An IPv4 address typed into four numeric segments.
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <string>

namespace gui {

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

}  // namespace gui
