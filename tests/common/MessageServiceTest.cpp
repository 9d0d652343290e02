/*
 * Tests that message boxes go through a replaceable MessageService. MessageServiceScope installs a
 * service for its lifetime and then restores the previous one. ScriptedMessageService records each
 * message's kind, caption, text and buttons, and answers questions from a queue, then from its
 * default. The common ShowMy helpers use the caption "系统提示". Messages from a worker thread are
 * recorded too, and LogMessageService declines every question.
 */
#include "common/Messages.h"
#include "ui/MessageService.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace leaf;
using ui::MessageKind;
using ui::ScriptedMessageService;

TEST(MessageService, CommonBoxesGoThroughTheCurrentServiceWithTheSystemCaption)
{
    // No is the answer once the queue of scripted answers is empty.
    ScriptedMessageService script(QMessageBox::No);
    ui::MessageServiceScope scope(script);
    // The queued Yes answers only the first question; the second one gets the default No.
    script.queueAnswer(QMessageBox::Yes);

    common::ShowMyInfo(QStringLiteral("保存记录成功！"));
    common::ShowMyError(QStringLiteral("记录保存失败！"));
    EXPECT_EQ(common::ShowMyYesNo(QStringLiteral("确定删除此记录？")), QMessageBox::Yes);
    EXPECT_EQ(common::ShowMyYesNo(QStringLiteral("确定退出系统？")), QMessageBox::No);

    const auto messages = script.messages();
    ASSERT_EQ(messages.size(), 4);
    const MessageKind kinds[] = {MessageKind::Information, MessageKind::Error, MessageKind::Question,
                                 MessageKind::Question};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(messages[i].kind, kinds[i]);
        EXPECT_EQ(messages[i].caption, QStringLiteral("系统提示"));
    }
    // ShowMyYesNo asks with exactly the Yes and No buttons.
    EXPECT_EQ(messages[2].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("保存记录成功！"), QStringLiteral("记录保存失败！"),
                                           QStringLiteral("确定删除此记录？"), QStringLiteral("确定退出系统？")}));
}

TEST(MessageService, ScopesNestAndRestore)
{
    ScriptedMessageService outer;
    ScriptedMessageService inner;
    // The service in effect before any scope; it must be current again once both scopes end.
    ui::MessageService *before = &ui::messageService();
    {
        ui::MessageServiceScope outerScope(outer);
        {
            ui::MessageServiceScope innerScope(inner);
            // The first argument is the caption, which the inner script records.
            ui::messageService().warning(QStringLiteral("管理员提示"), QStringLiteral("inner"));
        }
        ui::messageService().info(QStringLiteral("提示"), QStringLiteral("outer"));
    }
    EXPECT_EQ(&ui::messageService(), before);
    EXPECT_EQ(inner.texts(), QStringList{QStringLiteral("inner")});
    EXPECT_EQ(inner.messages().first().caption, QStringLiteral("管理员提示"));
    EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("outer")});
}

TEST(MessageService, ScriptRecordsMessagesFromOtherThreads)
{
    ScriptedMessageService script(QMessageBox::Yes);
    ui::MessageServiceScope scope(script);
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    // The lambda writes `answer` by reference, so it is read only after wait() confirms the thread
    // finished.
    std::unique_ptr<QThread> worker(QThread::create([&] { answer = common::ShowMyYesNo(QStringLiteral("q")); }));
    worker->start();
    // The 5000 ms limit keeps a stuck call from hanging the whole suite.
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_EQ(answer, QMessageBox::Yes);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("q")});
}

TEST(MessageService, LogServiceDeclinesQuestions)
{
    ui::LogMessageService log;
    EXPECT_EQ(log.question(QStringLiteral("c"), QStringLiteral("t")), QMessageBox::No);
    // With Ok|Cancel offered, the refusal is Cancel rather than No.
    EXPECT_EQ(log.question(QStringLiteral("c"), QStringLiteral("t"), QMessageBox::Ok | QMessageBox::Cancel),
              QMessageBox::Cancel);
}
