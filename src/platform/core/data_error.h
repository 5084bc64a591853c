#pragma once
// Errors in scene, template and scenario data: where (file, JSON pointer) and why.
#include <stdexcept>
#include <string>

namespace dustrun {

class DataError : public std::runtime_error {
  public:
    DataError(std::string reason, std::string pointer = "", std::string file = "")
        : std::runtime_error(reason),
          reason_(std::move(reason)),
          pointer_(std::move(pointer)),
          file_(std::move(file)) {}

    const std::string& reason() const { return reason_; }
    const std::string& pointer() const { return pointer_; }
    const std::string& file() const { return file_; }
    // Prefixes a JSON pointer step as the error unwinds through nested values. An error that
    // is already placed in a file (one inside a template) keeps that file's pointer.
    DataError& Within(const std::string& step) {
        if (file_.empty()) pointer_ = "/" + step + pointer_;
        return *this;
    }
    DataError& InFile(const std::string& file) {
        if (file_.empty()) file_ = file;
        return *this;
    }
    // "assets/scenes/x.json: /objects/3/components/0/fields/m_Topspeed: expected a number"
    std::string Describe() const {
        std::string where = file_.empty() ? "" : file_ + ": ";
        return where + (pointer_.empty() ? "" : pointer_ + ": ") + reason_;
    }

  private:
    std::string reason_, pointer_, file_;
};

}  // namespace dustrun
