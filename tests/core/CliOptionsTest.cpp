/*
 * Checks how CliOptions::parse divides a command line into the program's options, the command and
 * the command's arguments. The table test feeds it lines split by words and compares either a part
 * of the error or each parsed field.
 */
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

namespace {

// Empty parts are skipped, so an empty line gives an empty list and not a list with one empty
// word.
QStringList words(const char* line) {
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The program's options may come before or after the command; what else
// follows the command is the command's, options included.
TEST(CliOptionsTest, ProgramOptionsAreTakenWhereverTheyStandAndTheRestIsTheCommands) {
    // An unknown option is an error before the command, as --bogus is, but after it belongs to the
    // command, as --overwrite does.
    const struct {
        const char* line;
        const char* command;
        const char* args;
        const char* data;
        const char* user;
        const char* error;  // a part of it; empty when accepted
    } cases[] = {
        {"--data /d backup F --overwrite", "backup", "F --overwrite", "/d", "", ""},
        {"backup F --user clerk --data /d", "backup", "F", "/d", "clerk", ""},
        {"--data=/d info", "info", "", "/d", "", ""},
        {"bill-run --date 01/02/2024 --yes", "bill-run", "--date 01/02/2024 --yes", "", "", ""},
        {"--data", "", "", "", "", "Missing value after '--data'"},
        {"--bogus info", "", "", "", "", "Unknown option 'bogus'"},
        {"", "", "", "", "", "no command given"},
        {"--mode nowhere info", "", "", "", "", "unknown mode 'nowhere'"},
        {"--program-date 31/02/2024 info", "", "", "", "", "--program-date needs a date"},
        {"--help", "", "", "", "", ""},
        {"-v", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const CliOptions o = CliOptions::parse(words(c.line));
        if (*c.error) {
            EXPECT_TRUE(o.error.contains(QLatin1String(c.error))) << o.error.toStdString();
            // After an error the other fields are not looked at, so those columns stay empty.
            continue;
        }
        // Help and version also pass here, without a command and without an error.
        EXPECT_EQ(o.error, QString());
        EXPECT_EQ(o.command, QLatin1String(c.command));
        EXPECT_EQ(o.args, words(c.args));
        EXPECT_EQ(o.dataDirectory, QLatin1String(c.data));
        EXPECT_EQ(o.user, QLatin1String(c.user));
    }
}

TEST(CliOptionsTest, HelpAndVersionNeedNoCommand) {
    EXPECT_TRUE(CliOptions::parse(words("--help")).help);
    EXPECT_TRUE(CliOptions::parse(words("-h")).help);
    EXPECT_TRUE(CliOptions::parse(words("--version")).version);
    EXPECT_FALSE(CliOptions::parse(words("info")).help);
}

}  // namespace
