/*
 * Test helpers for the codec tests. OutcomeOf turns a thrown exception into a kind name and
 * message, so tests can compare results by value. MakeBitmap fills a 24-bit RGB bitmap from a
 * pixel function or a fixed pattern. DecodeByDrawing gets a picture's decoded bitmap by drawing it
 * once. CodecTest::Source writes bytes to a named file in the test folder and returns that path.
 */
#include "tests/codec/CodecFixture.h"

#include <ostream>

#include "platform/Errors.h"
#include "platform/Text.h"

namespace kobanto::test {

// A type that derives from another listed here must be caught before its base. std::exception
// comes last, so any other standard error reports as "other", and exceptions outside that
// hierarchy propagate.
Outcome OutcomeOf(const std::function<void()>& operation) {
  try {
    operation();
    return kNoError;
  } catch (const EJPEG& e) {
    return {"EJPEG", e.Message()};
  } catch (const EOutOfResources& e) {
    return {"EOutOfResources", e.Message()};
  } catch (const EOutOfMemory& e) {
    return {"EOutOfMemory", e.Message()};
  } catch (const EFOpenError& e) {
    return {"EFOpenError", e.Message()};
  } catch (const EFCreateError& e) {
    return {"EFCreateError", e.Message()};
  } catch (const EReadError& e) {
    return {"EReadError", e.Message()};
  } catch (const EWriteError& e) {
    return {"EWriteError", e.Message()};
  } catch (const EStreamError& e) {
    return {"EStreamError", e.Message()};
  } catch (const std::exception& e) {
    return {"other", e.what()};
  }
}

// The outcome a library error should produce: JpegError(52) is EJPEG with "JPEG エラー #52" in host
// text.
Outcome JpegError(int code) { return {"EJPEG", HostText("JPEG エラー #" + std::to_string(code))}; }

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  return out << outcome.kind << " \"" << outcome.message << "\"";
}

Bitmap MakeBitmap(int width, int height, const std::function<Rgb(int x, int y)>& pixel) {
  Bitmap bitmap(width, height, PixelFormat::kRgb24);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.Row(y);
    for (int x = 0; x < width; ++x) {
      // Default pattern: pixel (10, 3) is r 70, g 15, b 30, each channel wrapping modulo 256
      // through the cast.
      Rgb c = pixel ? pixel(x, y)
                    : Rgb{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                          static_cast<std::uint8_t>((x * y) & 0xFF)};
      row[x * 3] = c.r, row[x * 3 + 1] = c.g, row[x * 3 + 2] = c.b;
    }
  }
  return bitmap;
}

const Bitmap& DecodeByDrawing(TJPEGImage& picture) {
  RecordingCanvas canvas;
  // Drawing into a 1×1 rectangle is what precedes reading DecodedPicture; the returned reference
  // is owned by picture.
  picture.Draw(canvas, Rect{0, 0, 1, 1});
  return *picture.DecodedPicture();
}

std::string CodecTest::Source(const std::string& name,
                              const std::vector<std::uint8_t>& bytes) const {
  std::string path = Path(name);
  WriteBytes(path, bytes);
  return path;
}

}  // namespace kobanto::test
