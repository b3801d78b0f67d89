#pragma once

#include <QDate>
#include <QString>

inline constexpr const char* kProgramVersion = "2017.3.00";

struct LoginState {
    QString userName = QStringLiteral("Unknown");
    qint64 userRecord = -1;
    int accessLevel = 9;
    QString groupName;
};

// What the whole program reads about the running session. Owned by the
// program's entry point and handed to whoever needs it.
struct ProgramState {
    QString version = QString::fromLatin1(kProgramVersion);
    QString dataDirectory;
    // The PostgreSQL server keeping the office's tables; empty for the files
    // of the data directory.
    QString server;
    QString programDirectory;
    QString privateDirectory;
    QDate programDate = QDate::currentDate();
    LoginState login;
    QString companyName;
    bool realEstateMode = false;
    bool started = false;
    bool extendedBorders = true;
    // Granted by the report format password, for the rest of the run.
    bool formatAccess = false;

    // "Real Estate" or "Property Accounting", as the captions show the mode.
    QString modeName() const {
        return realEstateMode ? QStringLiteral("Real Estate")
                              : QStringLiteral("Property Accounting");
    }
};
