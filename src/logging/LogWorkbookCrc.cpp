#include "logging/LogWorkbookCrc.h"

#include <zlib.h>

#include <array>
#include <optional>

namespace {

// A map x -> L x ^ Constant of the 32-bit CRC state (GF(2) affine): the
// CRC after a byte is one, after n spaces the map of one space n times.
struct TAffine {
  std::array<quint32, 32> Column{}; // L e_i
  quint32 Constant = 0;

  quint32 Linear(quint32 X) const {
    quint32 y = 0;
    for (int i = 0; X; ++i, X >>= 1)
      if (X & 1) y ^= Column[size_t(i)];
    return y;
  }
  quint32 operator()(quint32 X) const { return Linear(X) ^ Constant; }
  // This map after First.
  TAffine After(const TAffine &First) const {
    TAffine m;
    m.Constant = (*this)(First.Constant);
    for (size_t i = 0; i < 32; ++i) m.Column[i] = Linear(First.Column[i]);
    return m;
  }
};

// Which of up to 64 vectors add up to a wanted one (Gaussian elimination
// over GF(2)): Basis[b] has b as its highest bit and is the sum of the
// vectors Made[b] marks.
template <size_t N> class TSolver {
public:
  explicit TSolver(const std::array<quint32, N> &Vectors) {
    for (size_t j = 0; j < N; ++j) {
      quint32 v = Vectors[j];
      quint64 m = quint64(1) << j;
      for (int b = 31; b >= 0 && v; --b) {
        if (!(v >> b & 1)) continue;
        if (!basis_[size_t(b)]) {
          basis_[size_t(b)] = v;
          made_[size_t(b)] = m;
          break;
        }
        v ^= basis_[size_t(b)];
        m ^= made_[size_t(b)];
      }
    }
  }
  std::optional<quint64> Solve(quint32 Wanted) const {
    quint64 used = 0;
    for (int b = 31; b >= 0; --b) {
      if (!(Wanted >> b & 1)) continue;
      if (!basis_[size_t(b)]) return std::nullopt;
      Wanted ^= basis_[size_t(b)];
      used ^= made_[size_t(b)];
    }
    return used;
  }

private:
  std::array<quint32, 32> basis_{};
  std::array<quint64, 32> made_{};
};

TAffine Inverse(const TAffine &Map) {
  const TSolver<32> solver(Map.Column);
  TAffine inverse;
  for (size_t i = 0; i < 32; ++i) inverse.Column[i] = quint32(solver.Solve(quint32(1) << i).value_or(0));
  inverse.Constant = inverse.Linear(Map.Constant);
  return inverse;
}

quint32 Crc32(quint32 Crc, char Byte) { return quint32(crc32(uLong(Crc), reinterpret_cast<const Bytef *>(&Byte), 1)); }

using TPowers = std::array<TAffine, 64>; // the map 2^i times, i from 0

TPowers Powers(const TAffine &Map) {
  TPowers p;
  p[0] = Map;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1].After(p[i - 1]);
  return p;
}

quint32 Apply(const TPowers &Powers, quint32 X, quint64 Count) {
  for (size_t i = 0; Count; ++i, Count >>= 1)
    if (Count & 1) X = Powers[i](X);
  return X;
}

constexpr char kSpace = ' ', kTab = '\t';

struct TTables {
  TPowers Spaces, Undo; // n spaces on, and back
  // A tab in place of the space at forge byte j changes the state after
  // the forge bytes by Effect[j], whatever the state before.
  std::array<quint32, kCrcForgeBytes> Effect{};
  TSolver<kCrcForgeBytes> Forge{Effect};

  TTables() {
    TAffine space;
    space.Constant = Crc32(0, kSpace);
    for (size_t i = 0; i < 32; ++i) space.Column[i] = Crc32(quint32(1) << i, kSpace) ^ space.Constant;
    Spaces = Powers(space);
    Undo = Powers(Inverse(space));
    quint32 effect = Crc32(0, kTab) ^ Crc32(0, kSpace);
    for (int j = kCrcForgeBytes - 1; j >= 0; --j) {
      Effect[size_t(j)] = effect;
      effect = space.Linear(effect);
    }
    Forge = TSolver<kCrcForgeBytes>(Effect);
  }
};

const TTables &Tables() {
  static const TTables tables;
  return tables;
}

} // namespace

quint32 CrcAfterSpaces(quint32 Crc, quint64 Count) { return Apply(Tables().Spaces, Crc, Count); }

QByteArray CrcForgeBytes(quint32 Crc, quint64 Trailing, quint32 Target) {
  const TTables &tables = Tables();
  // The state the forge bytes must leave for the spaces after them to end at Target.
  const quint32 wanted = Apply(tables.Undo, Target, Trailing);
  const std::optional<quint64> tabs = tables.Forge.Solve(Apply(tables.Spaces, Crc, kCrcForgeBytes) ^ wanted);
  if (!tabs) return {};
  QByteArray bytes(kCrcForgeBytes, kSpace);
  for (int j = 0; j < kCrcForgeBytes; ++j)
    if (*tabs >> j & 1) bytes[j] = kTab;
  return bytes;
}
