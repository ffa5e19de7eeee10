// Turns the CommonBlock into the bytes that cross a chain, and back.
//
// A program declares the short block (system and module parts) or the long one
// (with the ReportHandOver). It writes the form it declares; a long-form reader
// of a short block finds the hand-over zeroed, a short-form reader ignores the
// hand-over it was given and so passes it on zeroed.
#pragma once

#include "frame/common_block.h"

#include <string>
#include <string_view>

namespace kr::frame {

enum class BlockForm { Short, Long };

std::string EncodeCommonBlock(const CommonBlock& block, BlockForm form);

// Reads bytes written by EncodeCommonBlock into `block` as a program of form
// `readerForm` sees them. Returns an empty text on success, otherwise what is
// wrong with the bytes (and leaves `block` untouched).
std::string DecodeCommonBlock(std::string_view bytes, BlockForm readerForm, CommonBlock& block);

}  // namespace kr::frame
