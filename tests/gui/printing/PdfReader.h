#pragma once
// Reads a PDF back as the window tests check printouts: its pages and page size
// (pdfinfo), the text of each page laid out as printed (pdftotext -layout) and every word
// with its box in points from the page's top left corner (pdftotext -bbox). Both come with
// poppler-utils, which scripts/install-deps.sh installs; without them a test fails.
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace pdftest {

inline QString Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForStarted())
    throw std::runtime_error(program.toStdString() +
                             " cannot be started: scripts/install-deps.sh installs poppler-utils");
  process.waitForFinished(60000);
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    throw std::runtime_error(program.toStdString() + " failed: " + process.readAllStandardError().toStdString());
  return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString PathArg(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

struct Info {
  int pages = 0;
  double width = 0, height = 0;  // points
};

inline Info ReadInfo(const std::filesystem::path& file) {
  const QString text = Run(QStringLiteral("pdfinfo"), {PathArg(file)});
  Info info;
  const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                           QRegularExpression::MultilineOption)
                                            .match(text);
  const QRegularExpressionMatch size =
      QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"), QRegularExpression::MultilineOption)
          .match(text);
  if (!pages.hasMatch() || !size.hasMatch()) throw std::runtime_error("pdfinfo said: " + text.toStdString());
  info.pages = pages.captured(1).toInt();
  info.width = size.captured(1).toDouble();
  info.height = size.captured(2).toDouble();
  return info;
}

// Each page's text; pdftotext ends every page with a form feed.
inline QStringList PageTexts(const std::filesystem::path& file) {
  QStringList pages = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), PathArg(file), QStringLiteral("-")})
                          .split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

struct Word {
  QString text;
  int page = 0;  // from 1
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline std::vector<Word> Words(const std::filesystem::path& file) {
  QXmlStreamReader xml(Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), PathArg(file), QStringLiteral("-")}));
  std::vector<Word> words;
  int page = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("page")) ++page;
    if (xml.name() != QLatin1String("word")) continue;
    const QXmlStreamAttributes a = xml.attributes();
    Word word{{}, page, a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble(),
              a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble()};
    word.text = xml.readElementText();
    words.push_back(word);
  }
  if (xml.hasError()) throw std::runtime_error("pdftotext -bbox: " + xml.errorString().toStdString());
  return words;
}

// The words of this text, in order; none when absent.
inline std::vector<Word> WordsOf(const std::vector<Word>& words, const QString& text) {
  std::vector<Word> found;
  for (const Word& word : words)
    if (word.text == text) found.push_back(word);
  return found;
}

constexpr double kPointsPerMm = 72 / 25.4;

}  // namespace pdftest
