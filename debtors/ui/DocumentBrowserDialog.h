#pragma once

#include "debtors/DocumentBrowser.h"
#include "ui/GridListDialog.h"
#include "ui/RowTableModel.h"

// The list of the documents of one kind and the starting point of all work
// on them: entry, deletion, the runs that make unnumbered documents and the
// assignment of their numbers.
class DocumentBrowserDialog : public GridListDialog {
    Q_OBJECT
  public:
    DocumentBrowserDialog(AppContext& ctx, DocumentKind kind, QWidget* parent = nullptr);

    // The current document, 0 when the list is empty.
    qint64 currentRecord() const;
    const std::vector<DocumentRow>& rows() const;

  private:
    void reread(qint64 wanted);
    void enter(qint64 module);
    void removeCurrent();
    void removeRange();
    void openLinked(qint64 module);
    void addCommand(const QString& caption, const char* name, qint64 module,
                    std::function<void()> action);

    DocumentKind kind_;
    const DocumentModules& modules_;
    RowTableModel<DocumentRow>* model_ = nullptr;
};
