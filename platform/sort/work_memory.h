// Memory for the sort's large arrays (the records of a block and their
// entries): mapped straight from the system, in huge pages where the system
// gives them, so that a fresh array is not paid for page by page as it is
// first touched. The threads that first touch an array's parts get its pages
// at the same time.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace kr::sortpkg {

// The mapping behind a WorkArray: bytes long, or none.
class WorkMemory {
 public:
  WorkMemory() = default;
  // Throws std::bad_alloc when the system has no memory for it.
  explicit WorkMemory(std::size_t bytes);
  WorkMemory(WorkMemory&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), length_(std::exchange(other.length_, 0)) {}
  WorkMemory& operator=(WorkMemory&& other) noexcept {
    WorkMemory gone(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    length_ = std::exchange(other.length_, 0);
    return *this;
  }
  WorkMemory(const WorkMemory&) = delete;
  WorkMemory& operator=(const WorkMemory&) = delete;
  ~WorkMemory();

  void* data() const { return data_; }

 private:
  void* data_ = nullptr;
  std::size_t length_ = 0;  // of the mapping
};

// count elements of a plain type, not initialised.
template <typename T>
class WorkArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  WorkArray() = default;
  explicit WorkArray(std::size_t count) : memory_(count * sizeof(T)) {}

  T* get() const { return static_cast<T*>(memory_.data()); }
  T& operator[](std::size_t i) const { return get()[i]; }
  void swap(WorkArray& other) noexcept { std::swap(memory_, other.memory_); }

 private:
  WorkMemory memory_;
};

}  // namespace kr::sortpkg
