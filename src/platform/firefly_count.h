#pragma once
// Forty fireflies, each carrying one letter: so also the longest reading that can be posed. The
// pool, the answer row, the question file's check and the saved record are all sized by it, and
// it lives in the platform because each of those rooms may include it. The record on disk holds
// exactly this many fireflies, which its codec asserts.
constexpr int FireflyCount = 40;
