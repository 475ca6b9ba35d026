// What the page saves for the user: the terminal's text, the shown lines and those scrolled
// off, as a UTF-8 text file, and the graph as a PNG of the canvas's own pixels; each file
// named after the program, the date and the time.

// Every line of the terminal, scrolled off ones included, without the blank rows below the
// last one written.
export function terminalText(terminal) {
  const buffer = terminal.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; ++i) lines.push(buffer.getLine(i).translateToString(true));
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines.join('\n');
}

// "urna-2026-03-14-09-26-53.txt": local time, sorted as the names sort.
export function fileName(program, extension, date = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  const day = `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
  const time = `${two(date.getHours())}-${two(date.getMinutes())}-${two(date.getSeconds())}`;
  return `${program}-${day}-${time}.${extension}`;
}

export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  // Late enough for the browser to have taken the file.
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// `longer`: the dialogue was longer than what the terminal keeps, which the file then says on
// its first line.
export function saveText(terminal, program, { longer = false } = {}) {
  const kept = terminal.buffer.active.length;
  const notice = longer ? `(Il dialogo era più lungo: il terminale ne conserva le ultime ${kept} righe, che seguono.)\n` : '';
  const text = notice + terminalText(terminal);
  download(new Blob([text, '\n'], { type: 'text/plain;charset=utf-8' }), fileName(program, 'txt'));
}

export function saveImage(canvas, program) {
  canvas.toBlob((blob) => {
    if (blob) download(blob, fileName(`${program}-grafico`, 'png'));
  }, 'image/png');
}
