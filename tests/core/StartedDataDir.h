#pragma once

#include "data/Database.h"
#include "data/Session.h"
#include "data/Startup.h"
#include "security/PasswordHash.h"
#include "tests/QtPrinters.h"
#include "tests/SeededDataDir.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <memory>

// A seeded data directory of its own per test, started as the program starts
// on an existing one. A test that sets up more calls StartedDataDir::SetUp()
// first and stops on a fatal failure.
class StartedDataDir : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_EQ(seeded_data_dir::copyInto(dir_.path()), QString());
        StartupOptions options;
        options.dataDirectory = dir_.path();
        options.passwordHasher = hashPassword;
        StartupResult started = runStartup(options, StartupFeedback{});
        ASSERT_FALSE(started.mustEnd) << started.openError.toStdString();
        session_ = std::move(started.session);
    }

    Session& session() { return *session_; }
    Database& db() { return session_->db(); }
    const QTemporaryDir& dataDir() const { return dir_; }

  private:
    QTemporaryDir dir_;
    std::unique_ptr<Session> session_;
};
