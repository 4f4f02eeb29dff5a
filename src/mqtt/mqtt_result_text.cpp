#include "mqtt/mqtt_result_text.h"

#include <mosquitto.h>

#include "link/system_error_text.h"
#include "link/tr.h"
#include "mqtt/mqtt_texts.h"

namespace korvex::mqtt {

std::string ResultText(int result, int error) {
    switch (result) {
        case MOSQ_ERR_NOMEM:
            return texts::kOutOfMemory;
        case MOSQ_ERR_PROTOCOL:
            return texts::kProtocolError;
        case MOSQ_ERR_INVAL:
            return texts::kInvalidInput;
        case MOSQ_ERR_NO_CONN:
            return texts::kNotConnected;
        case MOSQ_ERR_CONN_REFUSED:
            return texts::kRefused;
        case MOSQ_ERR_NOT_FOUND:
            return texts::kNotFound;
        case MOSQ_ERR_CONN_LOST:
            return texts::kLost;
        case MOSQ_ERR_TLS:
        case MOSQ_ERR_OCSP:
            return texts::kTlsError;
        case MOSQ_ERR_PAYLOAD_SIZE:
        case MOSQ_ERR_OVERSIZE_PACKET:
            return texts::kPayloadSize;
        case MOSQ_ERR_NOT_SUPPORTED:
        case MOSQ_ERR_QOS_NOT_SUPPORTED:
        case MOSQ_ERR_RETAIN_NOT_SUPPORTED:
            return texts::kNotSupported;
        case MOSQ_ERR_AUTH:
            return texts::kAuthFailed;
        case MOSQ_ERR_ACL_DENIED:
            return texts::kAclDenied;
        case MOSQ_ERR_ERRNO:
            return link::SystemErrorText(error);
        case MOSQ_ERR_EAI:
        case MOSQ_ERR_LOOKUP:
            return texts::kLookupFailed;
        case MOSQ_ERR_PROXY:
            return texts::kProxyError;
        case MOSQ_ERR_MALFORMED_UTF8:
        case MOSQ_ERR_MALFORMED_PACKET:
        case MOSQ_ERR_DUPLICATE_PROPERTY:
        case MOSQ_ERR_TOPIC_ALIAS_INVALID:
            return texts::kMalformed;
        case MOSQ_ERR_KEEPALIVE:
            return texts::kKeepAlive;
        case MOSQ_ERR_TLS_HANDSHAKE:
            return texts::kTlsHandshake;
        case MOSQ_ERR_TIMEOUT:
            return texts::kTimeout;
        case MOSQ_ERR_ADMINISTRATIVE_ACTION:
            return texts::kAdministrative;
        default:
            // A newer library's code: its number and its words are what can be looked up.
            return text::TrArg(texts::kLibraryError, {std::to_string(result)}) + ": " +
                   mosquitto_strerror(result);
    }
}

std::string ConnackText(int code) {
    switch (code) {
        case 1:
            return texts::kConnackProtocol;
        case 2:
            return texts::kConnackClientId;
        case 3:
            return texts::kConnackUnavailable;
        case 4:
            return texts::kConnackLogin;
        case 5:
            return texts::kConnackNotAuthorised;
        default:
            return text::TrArg(texts::kConnackOther, {std::to_string(code)});
    }
}

}  // namespace korvex::mqtt
