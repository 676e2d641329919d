/*
 * Checks the mail command table. For each sample MailState, enabling must turn on exactly the
 * listed commands and every other command below MailCommand::Count must be off. isEditable is
 * checked on three states.
 */
#include "mail/MailCommands.h"

#include <gtest/gtest.h>

using qb::MailCommand;
using qb::MailFolder;
using qb::MailState;

namespace {

// A state and the commands expected on for it; any command missing from on is expected off.
struct Row {
    MailState state;
    std::vector<MailCommand> on;
};

} // namespace

TEST(MailEnabling, FollowsFolderMessagesConnectionAndPasses)
{
    using C = MailCommand;
    const std::vector<C> servers{C::Deliver, C::Send, C::Receive};
    // The base list is copied and extended, so each row starts from the three server commands.
    const auto with = [](std::vector<C> a, std::initializer_list<C> b) {
        a.insert(a.end(), b);
        return a;
    };
    const Row rows[] = {
        {{MailFolder::Outcoming, false, false, false}, with(servers, {C::New, C::Connect})},
        {{MailFolder::Outcoming, true, false, false},
         with(servers, {C::New, C::Delete, C::Attachments, C::Header, C::Koi8, C::Connect})},
        {{MailFolder::Incoming, true, false, false},
         with(servers, {C::Delete, C::Attachments, C::Header, C::Koi8, C::Connect})},
        {{MailFolder::Deleted, false, true, false}, with(servers, {C::Disconnect, C::Summary})},
        // A pass leaves only the views that change nothing.
        {{MailFolder::Outcoming, true, true, true}, {C::Header, C::Koi8}},
        {{MailFolder::Incoming, false, false, true}, {}},
    };
    for (const Row &row : rows) {
        const qb::MailEnabling on = qb::enabling(row.state);
        for (int c = 0; c < int(C::Count); ++c) {
            const bool expected = std::find(row.on.begin(), row.on.end(), C(c)) != row.on.end();
            // The failure message names the command, the folder number and whether busy is set.
            EXPECT_EQ(on[size_t(c)], expected)
                << qb::mailCommandNames().value(c).toStdString() << " in folder " << int(row.state.folder)
                << (row.state.busy ? " busy" : "");
        }
    }
    EXPECT_TRUE(qb::isEditable({MailFolder::Outcoming, true, true, false}));
    EXPECT_FALSE(qb::isEditable({MailFolder::Outcoming, true, true, true}));
    EXPECT_FALSE(qb::isEditable({MailFolder::Sended, true, false, false}));
}
