// Record bodies as lists of their fields, named once for reading and writing.
//
// A fixed body travels between the file and a small local buffer in one transfer; a
// FieldList then moves its fields between that buffer and the record, in file order
// and packed, through a SpanReader or a SpanWriter. The list knows its byte count at
// compile time, so buffers are sized from it and never by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tessaly {

// Takes packed little-endian fields from bytes already read from the file (the files
// and every machine we run on are little-endian).
class SpanReader {
 public:
  explicit SpanReader(const uint8_t* p) : p_(p) {}
  template <typename T>
  void Field(T& v) {
    // p_ is stored after the copy, which might alias it: the next field then takes it
    // from this store instead of reloading it.
    const uint8_t* p = p_;
    std::memcpy(&v, p, sizeof v);
    p_ = p + sizeof v;
  }

 private:
  const uint8_t* p_;
};

// Puts packed fields into a buffer that then goes to the file in one write.
class SpanWriter {
 public:
  explicit SpanWriter(uint8_t* p) : begin_(p), p_(p) {}
  template <typename T>
  void Field(const T& v) {
    uint8_t* p = p_;  // p_ stored after the copy, as in SpanReader
    std::memcpy(p, &v, sizeof v);
    p_ = p + sizeof v;
  }
  size_t Size() const { return static_cast<size_t>(p_ - begin_); }

 private:
  uint8_t* begin_;
  uint8_t* p_;
};

template <class Rec, class T>
T MemberType(T Rec::*);

// The fields of a record, as pointers to its members, in the order the file holds
// them. They are template arguments so that every field's place in the record is a
// constant where the list is used (a list held in an object would be loaded from it).
template <auto... Members>
class FieldList {
 public:
  static constexpr size_t kBytes = (sizeof(decltype(MemberType(Members))) + ... + 0);

  // The same list for both sides: Side is a SpanReader with a record, or a SpanWriter
  // with a const record.
  template <class Side, class Rec>
  static void Visit([[maybe_unused]] Side& side, [[maybe_unused]] Rec& rec) {
    (side.Field(rec.*Members), ...);
  }
};

}  // namespace tessaly
