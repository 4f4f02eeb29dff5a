#include "link/system_error_text.h"

#include <array>
#include <cerrno>
#include <string_view>

namespace korvex::link {

namespace {

struct ErrorText {
    int Error;
    std::string_view Text;
};

// A file-size limit (EFBIG) stops a write exactly as a full disk does, and the operator's
// remedy is the same: make room or write elsewhere.
constexpr std::array kErrorTexts = {
    ErrorText{ENOSPC, "磁盘已满"},
    ErrorText{EDQUOT, "磁盘已满"},
    ErrorText{EFBIG, "磁盘已满"},
    ErrorText{ENOENT, "文件夹不存在"},
    ErrorText{ENOTDIR, "文件夹不存在"},
    ErrorText{EACCES, "没有存取权限"},
    ErrorText{EPERM, "没有存取权限"},
    ErrorText{EROFS, "磁盘为只读"},
    ErrorText{EISDIR, "是文件夹, 不是一般档案"},
    ErrorText{ENXIO, "不是一般档案"},
    ErrorText{EIO, "磁盘读写错误"},
    ErrorText{ELOOP, "符号链接形成循环"},
    ErrorText{ENAMETOOLONG, "档名过长"},
    ErrorText{EEXIST, "档案已存在"},
    ErrorText{ETXTBSY, "档案正被执行, 无法写入"},
    ErrorText{EMFILE, "开启的档案过多"},
    ErrorText{ENFILE, "开启的档案过多"},
    ErrorText{ENOMEM, "记忆体不足"},
    ErrorText{EBUSY, "设备忙碌中"},
    ErrorText{ENODEV, "设备不存在"},
    ErrorText{ENOTTY, "不是串口设备"},
    ErrorText{EINVAL, "设备不接受这项设定"},
    ErrorText{EAGAIN, "设备暂时无法使用"},
    ErrorText{EBADF, "设备已关闭"},
    ErrorText{EPIPE, "连线已中断"},
    ErrorText{ECONNREFUSED, "连线被拒绝"},
    ErrorText{ECONNRESET, "连线被对方中断"},
    ErrorText{ECONNABORTED, "连线被中止"},
    ErrorText{ETIMEDOUT, "没有回应"},
    ErrorText{EHOSTUNREACH, "无法到达主机"},
    ErrorText{ENETUNREACH, "网络无法到达"},
    ErrorText{ENETDOWN, "网络无法使用"},
    ErrorText{EADDRNOTAVAIL, "地址无法使用"},
};

}  // namespace

std::string SystemErrorText(int error) {
    for (const ErrorText& entry : kErrorTexts)
        if (entry.Error == error) return std::string(entry.Text);
    return "系统错误 " + std::to_string(error);
}

}  // namespace korvex::link
