// The reasons of failed system calls as the operator reads them, files and ports alike.
#include "link/system_error_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>

namespace korvex::link {
namespace {

TEST(SystemErrorTextTest, TheErrorsThatFilesAndPortsMeetHaveTheirSentence) {
    struct Case {
        int Error;
        const char* Text;
    };
    // Several numbers may share one sentence: ENOSPC, EFBIG and EDQUOT all read as a full disk, so
    // a text cannot be turned back into its number.
    const Case cases[] = {
        {ENOSPC, "磁盘已满"},           {EFBIG, "磁盘已满"},
        {EDQUOT, "磁盘已满"},           {EROFS, "磁盘为只读"},
        {ELOOP, "符号链接形成循环"},    {ENOTTY, "不是串口设备"},
        {ECONNREFUSED, "连线被拒绝"},   {ECONNRESET, "连线被对方中断"},
        {ETIMEDOUT, "没有回应"},        {EACCES, "没有存取权限"},
        {ENOENT, "文件夹不存在"},       {EISDIR, "是文件夹, 不是一般档案"},
        {EHOSTUNREACH, "无法到达主机"}, {EIO, "磁盘读写错误"},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemErrorText(c.Error), c.Text) << c.Error;
}

TEST(SystemErrorTextTest, NoErrorComesOutInTheCLibrarysEnglish) {
    // Runs from 1 to 133; 0 is left out because it means no error.
    for (int error = 1; error < 134; ++error) {
        const std::string text = SystemErrorText(error);
        EXPECT_FALSE(text.empty()) << error;
        // The texts are UTF-8, where Chinese characters use bytes above 127. Those are negative if
        // char is signed, and isalpha is undefined for them, hence the unsigned char parameter. A
        // single Latin letter fails the check.
        EXPECT_TRUE(std::none_of(text.begin(), text.end(),
                                 [](unsigned char c) { return std::isalpha(c) != 0; }))
            << error << ": " << text;
    }
    EXPECT_EQ(SystemErrorText(133), "系统错误 133") << "one the table lacks is still named";
}

}  // namespace
}  // namespace korvex::link
