#pragma once

#include "data/TableServices.h"
#include "ui/RecordForm.h"

#include <QVariantMap>

class PropertyPicture;
class QTabWidget;

// Adds properties one after another, changes one, or shows the listed ones
// with a navigator. A type name that is not on the list yet may be added on
// the spot.
class PropertyForm : public RecordForm {
    Q_OBJECT
  public:
    PropertyForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent = nullptr);

    // Takes the file as the property's picture, as the picture dialog does.
    void takePicture(const QString& file);
    PropertyPicture* picture() const { return picture_; }

  private:
    void clearForNew() override;
    void showRecord(qint64 record) override;
    qint64 store() override;

    void wireChecks();
    void arrange();
    void loadTypes();
    void showValues(const QVariantMap& values);
    QVariantMap valuesFromFields() const;
    QString typeCheck();
    void choosePicture();
    void showPicture();
    void nextPage();
    void pageShown(int page);

    TableUse propertyTable_;
    TableUse typeTable_;
    PropertyPicture* picture_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QString pictureName_;  // as the property keeps it
    // The property as the form first showed it, so only what the operator
    // edits is written.
    QVariantMap shown_;
};
