#pragma once
// Colour-marked text ("#" and one character pick the colour from there on,
// "#6" red, "#0" the default colour) as the RTF document of the detail panes.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// Code page 936, font 0 宋体 (its name as the bytes CB CE CC E5), font 1 Times New
// Roman, the ten-entry colour table, colour 0, 9 points.
inline constexpr std::string_view kRtfHeader =
    R"({\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;})"
    R"({\f1\froman\fprq2\fcharset0 Times New Roman;}}{\colortbl ;\red255\green255\blue255;)"
    R"(\red0\green181\blue46;\red255\green0\blue255;\red75\green172\blue198;\red255\green192\blue0;)"
    R"(\red255\green0\blue0;\red255\green255\blue0;\red79\green129\blue189;\red128\green255\blue0;})"
    R"({\*\generator Msftedit 5.41.21.2509;}\viewkind4\uc1\pard\sl240\slmult1\cf0\lang2052\f0\fs18)";
static_assert(kRtfHeader.size() == 461);

// The document for `colourMarked`: the header, then for each piece after a
// "#" (the text before the first "#" is not shown) "\cf", the piece's first
// byte, a space and the rest of the piece, then "}". "##" is a literal "#" in
// the current colour, never a mark. "\", "{" and "}" are written with a
// backslash in front; a two-byte character goes in whole and unchanged, even
// when its second byte looks like one of them; every other byte above 0x7F (a
// lead byte alone, or the half of a character a mark split) as \'hh, so
// braces always balance.
Text ColouredRtf(std::string_view colourMarked);

}  // namespace quenlit
