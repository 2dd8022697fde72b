/*
 * Acts as the receiving side of a drag: client messages go through Message, which remembers the
 * current source and whether it offers a URI list, and the dropped data comes later through
 * Arrived. An enter message has to come first, since position, leave and drop messages count only
 * when they come from the window it recorded. A drop merely asks for the selection; Arrived reads
 * the answer, has LocalPaths turn it into paths and queues one event for each. Finish tells the
 * source how a drop ended and clears the state for the next drag.
 */
#include "front/x11/drop.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>

#include "front/x11/client_message.h"

namespace front::x11 {
namespace {

constexpr long kVersion = 5;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Two more characters must follow the percent sign: in "a%4" i is 1 and 3 >= 3 rejects it,
    // while "%41" passes with 2 < 3 and gives 4 * 16 + 1 = 65, an 'A'.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    // A NUL would end the path early wherever it is used.
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, and a plain char above 0x7f
           // may be negative, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// file:///path, file://localhost/path or file://this-host/path, and the short file:/path.
std::optional<std::string> LocalPath(std::string_view uri, std::string_view host_name) {
  if (!SameNoCase(uri.substr(0, 5), "file:")) return std::nullopt;
  std::string_view rest = uri.substr(5);
  if (rest.starts_with("//")) {
    const size_t slash = rest.find('/', 2);
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(2, slash - 2);
    if (!host.empty() && !SameNoCase(host, "localhost") && !SameNoCase(host, host_name)) {
      return std::nullopt;
    }
    rest = rest.substr(slash);
  }
  if (!rest.starts_with('/')) return std::nullopt;
  // Decoding comes last, so that an encoded slash (%2F) cannot be taken for the end of the host.
  return PercentDecoded(rest);
}

}  // namespace

std::vector<std::string> LocalPaths(std::string_view uri_list, std::string_view host_name) {
  std::vector<std::string> paths;
  while (!uri_list.empty()) {
    const size_t end = uri_list.find('\n');
    std::string_view line = uri_list.substr(0, end);
    // Without a final newline the line above has taken all that was left, and the emptied list
    // ends the loop.
    uri_list = end == std::string_view::npos ? std::string_view() : uri_list.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;  // comments are allowed in the list
    if (auto path = LocalPath(line, host_name)) paths.push_back(std::move(*path));
  }
  return paths;
}

void DropTarget::Announce() {
  // Xlib reads the items of a 32-bit property as longs, even where a long has 64 bits, so the
  // value must be one.
  const long version = kVersion;
  XChangeProperty(display_, window_, atoms_.xdnd_aware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
}

// The first three types come in the message; a source with more lists them all in a property.
bool DropTarget::Offered(const XClientMessageEvent& enter) const {
  for (int i = 2; i <= 4; ++i) {
    if (static_cast<Atom>(enter.data.l[i]) == atoms_.uri_list) return true;
  }
  if ((enter.data.l[1] & 1) == 0) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  // The list hangs on the source's window, so source_ must be set before this is called. At most
  // 1024 types are looked at.
  if (XGetWindowProperty(display_, source_, atoms_.xdnd_type_list, 0, 1024, False, XA_ATOM, &type,
                         &format, &count, &left, &data) != Success) {
    return false;
  }
  bool found = false;
  if (type == XA_ATOM && format == 32) {
    const auto* types = reinterpret_cast<const unsigned long*>(data);
    found = std::find(types, types + count, atoms_.uri_list) != types + count;
  }
  if (data != nullptr) XFree(data);
  return found;
}

void DropTarget::Send(Atom type, long l1, long l2, long l3, long l4) {
  SendClientMessage(display_, source_, type, {static_cast<long>(window_), l1, l2, l3, l4});
}

void DropTarget::Finish(bool accepted) {
  // The answer goes out before source_ is cleared, because Send addresses it to source_.
  Send(atoms_.xdnd_finished, accepted ? 1 : 0,
       accepted ? static_cast<long>(atoms_.xdnd_action_copy) : 0, 0, 0);
  source_ = None;
  offered_ = false;
  converting_ = false;
}

bool DropTarget::Message(const XClientMessageEvent& message) {
  const Atom type = message.message_type;
  const auto from = static_cast<Window>(message.data.l[0]);
  if (type == atoms_.xdnd_enter) {
    source_ = from;
    // A selection still on its way from an earlier drop no longer counts: Arrived ignores it while
    // this is false.
    converting_ = false;
    offered_ = Offered(message);
  } else if (type == atoms_.xdnd_position) {
    if (from != source_) return true;
    // Accepted anywhere in the window (an empty rectangle: ask again at every move), as a copy.
    Send(atoms_.xdnd_status, offered_ ? 1 : 0, 0, 0,
         offered_ ? static_cast<long>(atoms_.xdnd_action_copy) : 0);
  } else if (type == atoms_.xdnd_leave) {
    if (from == source_) source_ = None, offered_ = false;
  } else if (type == atoms_.xdnd_drop) {
    if (from != source_) return true;
    // A refused drop is answered too, so that the source does not go on waiting for its end.
    if (!offered_) {
      Finish(false);
      return true;
    }
    converting_ = true;
    XConvertSelection(display_, atoms_.xdnd_selection, atoms_.uri_list, atoms_.drop_property,
                      window_, static_cast<Time>(message.data.l[2]));
    // The data comes as a later event, so the request must not linger in Xlib's output buffer.
    XFlush(display_);
  } else {
    return false;
  }
  return true;
}

void DropTarget::Arrived(const XSelectionEvent& event, std::deque<WindowEvent>& out) {
  if (!converting_ || event.selection != atoms_.xdnd_selection) return;
  if (event.property == None) {
    Finish(false);
    return;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  // The True deletes the property once it is read to its end. Data in a format other than 8 leaves
  // the list empty, and the drop then ends as refused.
  const bool read =
      XGetWindowProperty(display_, window_, event.property, 0, LONG_MAX / 4, True, AnyPropertyType,
                         &type, &format, &count, &left, &data) == Success;
  std::string list;
  if (read && format == 8 && data != nullptr) list.assign(reinterpret_cast<char*>(data), count);
  if (data != nullptr) XFree(data);
  // One byte is held back, so the zeroed array stays terminated even when the name is cut short.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::vector<std::string> paths = LocalPaths(list, host);
  for (const std::string& path : paths) {
    WindowEvent drop;
    drop.type = WindowEvent::Type::kDrop;
    drop.text = path;
    out.push_back(std::move(drop));
  }
  Finish(!paths.empty());
}

}  // namespace front::x11
