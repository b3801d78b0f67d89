/*
 * Gives each user interface test a private copy of the seeded data, a session started on it
 * through runStartup, and an AppContext built from that session and the scripted message service.
 * Derived fixtures call this SetUp first and then adjust the session or the callbacks.
 */
#pragma once

#include "data/Session.h"
#include "data/Startup.h"
#include "masters/ui/PickLists.h"
#include "security/PasswordHash.h"
#include "tests/QtPrinters.h"
#include "tests/SeededDataDir.h"
#include "ui/AppContext.h"
#include "ui/ScriptedMessages.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A seeded data directory of its own with a started session and a message
// service that tests answer.
class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // copyInto returns an error text, so an empty string means that the copy succeeded.
        ASSERT_EQ(seeded_data_dir::copyInto(dir_.path()), QString());
        StartupOptions options;
        options.dataDirectory = dir_.path();
        options.passwordHasher = hashPassword;
        StartupResult result = runStartup(options, StartupFeedback{});
        session_ = std::move(result.session);
        context_ = std::make_unique<AppContext>(
            AppContext{*session_, messages_, {}, {}, {}, {}, {}, {}, {}, {}, {}});
        // Access is granted for every module unless a test installs its own callback.
        context_->checkAccess = [](qint64) { return true; };
        context_->pickList = [this](LookupList list) { return readPickList(db(), list); };
    }

    Session& session() { return *session_; }
    Database& db() { return session_->db(); }
    AppContext& context() { return *context_; }
    ScriptedMessages& messages() { return messages_; }
    QString dataDir() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    ScriptedMessages messages_;
    std::unique_ptr<Session> session_;
    // Members are destroyed in reverse order, so the context goes before the session, and the
    // session before the directory that holds its data. Keep this order.
    std::unique_ptr<AppContext> context_;
};
