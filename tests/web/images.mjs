// Small image files for the page's tests, made here: a PNG, a BMP and a one-page PDF of a chart (a
// plot frame with a grid and a curve) on white.
import zlib from 'node:zlib';

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// An 8-bit RGB PNG of `width` x `height`; `colour(x, y)` gives [r, g, b].
export function png(width, height, colour) {
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) rows.set(colour(x, y), y * (width * 3 + 1) + 1 + x * 3);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// A 24-bit BMP of `width` x `height`, rows stored from the bottom; `colour(x, y)` as for png.
export function bmp(width, height, colour) {
  const stride = Math.ceil(width * 3 / 4) * 4;
  const file = Buffer.alloc(54 + stride * height);
  file.write('BM', 0, 'latin1');
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE(54, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(width, 18);
  file.writeInt32LE(height, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(24, 28);
  file.writeUInt32LE(stride * height, 34);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const [r, g, b] = colour(x, y);
      file.set([b, g, r], 54 + (height - 1 - y) * stride + x * 3);
    }
  }
  return file;
}

// A chart of 600 x 450 pixels: a black frame from (80, 60) to (540, 390), three pixels wide, a
// grey grid inside and a blue curve.
export function chartPng() {
  return png(600, 450, chartColour);
}

export function chartBmp() {
  return bmp(600, 450, chartColour);
}

function chartColour(x, y) {
  const inFrame = (x, y) => x >= 80 && x < 540 && y >= 60 && y < 390;
  const onFrame = (x, y) => inFrame(x, y) && (x < 83 || x >= 537 || y < 63 || y >= 387);
  if (onFrame(x, y)) return [0, 0, 0];
  if (!inFrame(x, y)) return [255, 255, 255];
  const curve = 387 - 300 * ((x - 83) / 454) ** 2;
  if (Math.abs(y - curve) < 1.5) return [20, 40, 200];
  if ((x - 83) % 46 === 0 || (y - 63) % 54 === 0) return [190, 190, 190];
  return [255, 255, 255];
}

// A one-page PDF (A5 across, 595 x 420 points) holding a plot frame, a grid and a curve.
export function chartPdf() {
  let drawing = '1 w 0.6 G\n';
  for (let x = 130; x < 500; x += 50) drawing += `${x} 70 m ${x} 350 l S\n`;
  for (let y = 110; y < 350; y += 40) drawing += `80 ${y} m 515 ${y} l S\n`;
  drawing += '3 w 0 G 80 70 435 280 re S\n1.5 w 0 0 0.8 RG 82 72 m 250 100 400 200 513 348 c S\n';
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 420] /Contents 4 0 R >>',
    `<< /Length ${drawing.length} >>\nstream\n${drawing}endstream`,
  ];
  let file = '%PDF-1.4\n';
  const offsets = objects.map((object, i) => {
    const at = file.length;
    file += `${i + 1} 0 obj\n${object}\nendobj\n`;
    return at;
  });
  const xref = file.length;
  file += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const at of offsets) file += `${String(at).padStart(10, '0')} 00000 n \n`;
  file += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(file, 'latin1');
}
