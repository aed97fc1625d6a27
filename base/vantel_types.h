// The shared value types of the framework and the game: Object, String,
// Array<T> and ThrowableObject.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// Common base of framework and game classes. It carries no state; ordinary
// C++ ownership replaces the garbage collector's bookkeeping.
class Object {
 public:
  virtual ~Object() = default;
};

// Base of the error objects the game may throw. One that escapes an event
// handler ends the program with the uncaught-error message.
class ThrowableObject : public Object {};

// An immutable text of 16-bit characters with value semantics.
class String {
 public:
  String() = default;
  String(const char* utf8);  // NOLINT(google-explicit-constructor): literals read naturally
  String(std::string_view utf8);
  String(const char16_t* text);
  String(std::u16string text) : chars_(std::move(text)) {}
  String(const char16_t* text, int length) : chars_(text, static_cast<size_t>(length)) {}

  // One character; the Length() of the result is 1.
  static String FromChar(int code);
  // Plain decimal text of an int.
  static String FromInt(int value);
  // The float widened to double, printed with 17 significant digits; ".0" is
  // appended when the text has neither a point nor an exponent.
  static String FromFloat(double value);

  int Length() const { return static_cast<int>(chars_.size()); }
  bool IsEmpty() const { return chars_.empty(); }
  int operator[](int index) const { return chars_[static_cast<size_t>(index)]; }
  const char16_t* Data() const { return chars_.data(); }
  const std::u16string& Chars() const { return chars_; }

  // Characters from..to-1, both clamped to the text, as slicing does.
  String Slice(int from) const { return Slice(from, Length()); }
  String Slice(int from, int to) const;
  // Position of the first occurrence at or after start, or -1.
  int Find(const String& what, int start = 0) const;
  bool StartsWith(const String& prefix) const;
  bool EndsWith(const String& suffix) const;
  String ToLower() const;

  // The integer at the start of the text after optional blanks and a sign;
  // reading stops at the first character that is not a digit ("12abc" is 12).
  int ToInt() const;

  // Encodings: UTF-8 by the three-range rule (every character one to three
  // bytes), and the low byte of every character.
  std::string ToUtf8() const;
  std::string ToLatin1() const;

  friend String operator+(const String& a, const String& b) { return String(a.chars_ + b.chars_); }
  String& operator+=(const String& other) {
    chars_ += other.chars_;
    return *this;
  }
  friend bool operator==(const String& a, const String& b) { return a.chars_ == b.chars_; }
  friend bool operator!=(const String& a, const String& b) { return a.chars_ != b.chars_; }
  friend bool operator<(const String& a, const String& b) { return a.chars_ < b.chars_; }

 private:
  std::u16string chars_;
};

// Appends the UTF-8 form of 16-bit characters (three-range rule) to out.
void vtAppendUtf8(std::string& out, const char16_t* chars, size_t count);

// A fixed-length array created with its length, every element zero, false or
// null. Its length never changes; copying copies the elements.
template <class T>
class Array {
 public:
  Array() = default;
  explicit Array(int length) : length_(length < 0 ? 0 : length), items_(new T[static_cast<size_t>(length_)]()) {}
  Array(const Array& other) : Array(other.length_) {
    for (int i = 0; i < length_; ++i) items_[i] = other.items_[i];
  }
  Array(Array&&) noexcept = default;
  Array& operator=(const Array& other) {
    if (this != &other) *this = Array(other);
    return *this;
  }
  Array& operator=(Array&&) noexcept = default;

  int Length() const { return length_; }
  T& operator[](int index) { return items_[index]; }
  const T& operator[](int index) const { return items_[index]; }
  T* Data() { return items_.get(); }
  const T* Data() const { return items_.get(); }
  T* begin() { return items_.get(); }
  T* end() { return items_.get() + length_; }
  const T* begin() const { return items_.get(); }
  const T* end() const { return items_.get() + length_; }

 private:
  int length_ = 0;
  std::unique_ptr<T[]> items_;
};
