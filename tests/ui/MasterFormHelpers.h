#pragma once

#include "tests/ui/FormTest.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

// Helpers of the master-data form tests: press a named button, pick a
// drop-down entry as the operator does, and read a count from the store.
namespace master_test {

inline void press(const QWidget* form, const char* button) {
    QTest::mouseClick(form_test::field<QPushButton>(form, button), Qt::LeftButton);
}

// Enters the drop-down, picks the entry and leaves it with Tab.
inline void choose(const QWidget* form, const char* name, int index) {
    auto* combo = form_test::field<QComboBox>(form, name);
    combo->setFocus();
    combo->setCurrentIndex(index);
    QTest::keyClick(combo, Qt::Key_Tab);
}

}  // namespace master_test
