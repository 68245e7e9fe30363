#include "shell/gtk/bridge_script.h"

#include "shell/gtk/page_scripts.h"

namespace shell {

std::string bridge_script(std::string_view key) {
  // Everything the function uses is taken before any page script runs, so a
  // page that replaces JSON.stringify or the handler object later changes
  // nothing here.
  return keyed_page_script(kBridgeHandler, key, R"JS(  var stringify = JSON.stringify;
  var isView = ArrayBuffer.isView;
  var BufferType = ArrayBuffer;
  var slice = Function.prototype.call.bind(ArrayBuffer.prototype.slice);
  var ipc = function (name, args) {
    try {
      var payload;
      if (args instanceof BufferType) {
        payload = args;
      } else if (isView(args)) {
        payload = slice(args.buffer, args.byteOffset, args.byteOffset + args.byteLength);
      } else {
        payload = stringify(args === undefined ? {} : args);
      }
      return post({ key: key, cmd: String(name), args: payload });
    } catch (failure) {
      return Promise.reject(failure);
    }
  };
  Object.defineProperty(window, "__OSTRAVELLIUM_IPC__", {
    value: ipc, writable: false, configurable: false, enumerable: false
  });
)JS");
}

}  // namespace shell
