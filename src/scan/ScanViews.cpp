#include "scan/ScanViews.h"

#include "base/Format.h"

namespace scan {

void ScanViews::ResetProgress(bool showPercent) {
  progressPercent_ = 0;
  progressShowsPercent_ = showPercent;
}

void ScanViews::ReplaceMultiTaskingLines(std::vector<tables::ListViewLine> lines) {
  multiTaskingLines_ = std::move(lines);
  ++multiTaskingResets_;
}

void ScanViews::ShowResultTabs(bool live, bool multiTasking) {
  liveTabVisible_ = live;
  multiTaskingTabVisible_ = multiTasking;
}

void ScanViews::CountFinished(int finished, int total) {
  summaryLabel_ = base::Format(kSummaryLabel, lastMachine_.c_str(), finished, total);
}

void ScanViews::StartJob(std::string status, bool liveResults, int threadLimit) {
  statusText_ = std::move(status);
  ResetProgress(true);
  if (liveResults) {
    liveLines_.clear();
    ++liveResets_;
    liveUpperLabel_ = kLiveUpperLabel;
    liveLowerLabel_ = kLiveLowerLabel;
    ShowResultTabs(true, false);
  } else {
    ReplaceMultiTaskingLines({});
    multiTaskingUpperLabel_ = kMultiTaskingUpperLabel;
    multiTaskingLowerLabel_ = kMultiTaskingLowerLabel;
    ShowResultTabs(false, true);
  }
  if (threadLimit < 2) {
    tabInFront_ = ResultTab::Live;
  } else {
    tabInFront_ = ResultTab::MultiTasking;
    ReplaceMultiTaskingLines({});
  }
}

void ScanViews::EndJob() {
  statusText_.clear();
  progressPercent_ = 0;
  tabInFront_ = ResultTab::Detailed;
}

void ScanViews::FinishEnd() {
  ResetProgress(false);
  summaryLabel_.clear();
}

}  // namespace scan
