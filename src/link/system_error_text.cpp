/*
 * Turns an errno value into a reason in the operator's language by searching a constant table from
 * top to bottom. The table holds the source texts, and translation happens on each call, so the
 * result follows the lookup installed at that moment. A code without a row gets a numbered
 * message, never an empty string.
 */
#include "link/system_error_text.h"

#include <array>
#include <cerrno>
#include <string_view>

#include "link/tr.h"

namespace korvex::link {

namespace {

struct ErrorText {
    int Error;
    std::string_view Text;
};

// A file-size limit (EFBIG) stops a write exactly as a full disk does, and the operator's
// remedy is the same: make room or write elsewhere.
constexpr std::array kErrorTexts = {
    ErrorText{ENOSPC, KX_TR("磁盘已满")},
    ErrorText{EDQUOT, KX_TR("磁盘已满")},
    ErrorText{EFBIG, KX_TR("磁盘已满")},
    ErrorText{ENOENT, KX_TR("文件夹不存在")},
    ErrorText{ENOTDIR, KX_TR("文件夹不存在")},
    ErrorText{EACCES, KX_TR("没有存取权限")},
    ErrorText{EPERM, KX_TR("没有存取权限")},
    ErrorText{EROFS, KX_TR("磁盘为只读")},
    ErrorText{EISDIR, KX_TR("是文件夹, 不是一般档案")},
    ErrorText{ENXIO, KX_TR("不是一般档案")},
    ErrorText{EIO, KX_TR("磁盘读写错误")},
    ErrorText{ELOOP, KX_TR("符号链接形成循环")},
    ErrorText{ENAMETOOLONG, KX_TR("档名过长")},
    ErrorText{EEXIST, KX_TR("档案已存在")},
    ErrorText{ETXTBSY, KX_TR("档案正被执行, 无法写入")},
    ErrorText{EMFILE, KX_TR("开启的档案过多")},
    ErrorText{ENFILE, KX_TR("开启的档案过多")},
    ErrorText{ENOMEM, KX_TR("记忆体不足")},
    ErrorText{EBUSY, KX_TR("设备忙碌中")},
    ErrorText{ENODEV, KX_TR("设备不存在")},
    ErrorText{ENOTTY, KX_TR("不是串口设备")},
    ErrorText{EINVAL, KX_TR("设备不接受这项设定")},
    ErrorText{EAGAIN, KX_TR("设备暂时无法使用")},
    ErrorText{EBADF, KX_TR("设备已关闭")},
    ErrorText{EPIPE, KX_TR("连线已中断")},
    ErrorText{ECONNREFUSED, KX_TR("连线被拒绝")},
    ErrorText{ECONNRESET, KX_TR("连线被对方中断")},
    ErrorText{ECONNABORTED, KX_TR("连线被中止")},
    ErrorText{ETIMEDOUT, KX_TR("没有回应")},
    ErrorText{EHOSTUNREACH, KX_TR("无法到达主机")},
    ErrorText{ENETUNREACH, KX_TR("网络无法到达")},
    ErrorText{ENETDOWN, KX_TR("网络无法使用")},
    ErrorText{EADDRNOTAVAIL, KX_TR("地址无法使用")},
};

}  // namespace

std::string SystemErrorText(int error) {
    // The first matching row wins, so a second row for the same code would never be reached.
    // Several codes may share one text.
    for (const ErrorText& entry : kErrorTexts)
        if (entry.Error == error) return text::Tr(entry.Text);
    // The pattern is translated before the number goes in, so one catalogue entry serves every
    // unknown code: 9999 gives "系统错误 9999" when there is no translation.
    return text::TrArg(KX_TR("系统错误 %1"), {std::to_string(error)});
}

}  // namespace korvex::link
