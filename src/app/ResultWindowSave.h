#pragma once
// "Save &As..." of the tool windows: the save dialog with its four file types, the name the
// file is written under (the chosen type's extension in place of the name's own), and the
// grid written in that type's form on a worker, so the window keeps working meanwhile. What
// is written is taken on the user-interface thread when the save starts; a failed save
// leaves an existing file as it was and shows the program's general error box.
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "app/BackgroundJob.h"
#include "app/export/ExportWriter.h"
#include "base/Dialogs.h"
#include "base/UiQueue.h"
#include "tables/DataTable.h"
#include "tables/GridLayout.h"

namespace app {

inline constexpr char kResultSaveFilter[] =
    "Text Document|*.txt|HTML Document|*.html|XML Document|*.xml|Microsoft Excel Worksheet|*.xls";
inline constexpr char kResultSaveDefaultExt[] = "txt";
// Asked when the name written is not the one the dialog chose (and asked about) and a file
// of that name exists.
inline constexpr char kReplaceFileQuestion[] = "%s already exists.\rDo you want to replace it?";
inline constexpr char kSaveAsTitle[] = "Save As";

// The dialog's file types, numbered as the dialog numbers them.
enum class ResultFileType { Text = 1, Html = 2, Xml = 3, Xls = 4 };

// The type of the dialog's type number; any number but 2 to 4 is the text type.
ResultFileType ResultFileTypeOf(int filterIndex);
// The default extension the type sets: "txt", "html", "xml", "xls".
std::string_view DefaultExtensionOf(ResultFileType type);
// The name written for the name chosen: its extension, if it has one, replaced by "." and
// the type's extension ("x.txt" as XML is "x.xml", "x" is "x.xml").
std::filesystem::path ResultFileTarget(const std::filesystem::path& chosen, ResultFileType type);
// The writer of the type's form: the quoted text form, or the export writers' HTML, XML and
// Excel worksheet forms.
std::unique_ptr<ExportWriter> MakeResultFileWriter(ResultFileType type, const std::filesystem::path& target);
// The save dialog: the four types, "txt", asking before replacing a file.
base::FileDialogOptions ResultSaveDialog();

class ResultWindowSave {
 public:
  // Both run on the user-interface thread.
  struct Events {
    std::function<void()> started;
    std::function<void()> ended;  // before an error shows
  };
  // Makes the writer on the worker: MakeResultFileWriter unless a test holds it.
  using WriterMaker =
      std::function<std::unique_ptr<ExportWriter>(ResultFileType type, const std::filesystem::path& target)>;

  // `ui` and `dialogs` must outlive the save.
  ResultWindowSave(base::UiQueue& ui, base::Dialogs& dialogs) : dialogs_(dialogs), job_(ui) {}

  void SetEvents(Events events) { events_ = std::move(events); }
  void SetWriterMaker(WriterMaker maker) { makeWriter_ = std::move(maker); }
  bool Busy() const { return job_.Running(); }

  // Asks for the name and type, then writes every row the grid shows: the table's rows that
  // pass its filter, with the columns and in the order `layout` gives. False when nothing
  // started: a save at work, a cancelled dialog.
  bool SaveAs(const tables::DataTable& table, const tables::GridLayout& layout);

 private:
  base::Dialogs& dialogs_;
  Events events_;
  WriterMaker makeWriter_ = MakeResultFileWriter;
  BackgroundJob job_;  // last: its thread is joined before the rest goes
};

}  // namespace app
