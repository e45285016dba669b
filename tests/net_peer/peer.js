// The WebSocket peer of the interoperation tests and the benchmark, built on the `ws` package.
//   node peer.js echo-server        prints "PORT <n>", echoes every message with its type
//   node peer.js tls-echo-server <cert> <key>   the same over TLS (wss)
//   node peer.js client <url>       sends a text and a binary message, prints what comes back
//   node peer.js bench <count> <size>  a ws client and server in this process; prints JSON
'use strict';
const { WebSocketServer, WebSocket } = require('ws');

const mode = process.argv[2];
const hex = (b) => Buffer.from(b).toString('hex');

if (mode === 'echo-server' || mode === 'tls-echo-server') {
  let wss;
  if (mode === 'tls-echo-server') {
    const fs = require('fs');
    const server = require('https').createServer({ cert: fs.readFileSync(process.argv[3]),
                                                   key: fs.readFileSync(process.argv[4]) });
    wss = new WebSocketServer({ server });
    server.listen(0, '127.0.0.1', () => console.log(`PORT ${server.address().port}`));
  } else {
    wss = new WebSocketServer({ host: '127.0.0.1', port: 0 });
    wss.on('listening', () => console.log(`PORT ${wss.address().port}`));
  }
  wss.on('connection', (ws, req) => {
    console.log(`CONNECTED ${req.url}`);
    ws.on('message', (data, isBinary) => ws.send(data, { binary: isBinary }));
    ws.on('close', (code) => console.log(`CLOSED ${code}`));
  });
  // The test ends the peer by closing its input.
  process.stdin.on('end', () => process.exit(0));
  process.stdin.resume();
} else if (mode === 'client') {
  const ws = new WebSocket(process.argv[3]);
  let received = 0;
  const timer = setTimeout(() => { console.log('TIMEOUT'); process.exit(2); }, 5000);
  ws.on('open', () => {
    ws.send('hello from ws');
    ws.send(Buffer.from([1, 2, 3, 250]));
  });
  ws.on('message', (data, isBinary) => {
    console.log(isBinary ? `BINARY ${hex(data)}` : `TEXT ${data.toString()}`);
    if (++received === 2) ws.close(1000);
  });
  ws.on('close', (code) => { clearTimeout(timer); console.log(`CLOSED ${code}`); process.exit(0); });
  ws.on('error', (e) => { console.log(`ERROR ${e.message}`); process.exit(1); });
} else if (mode === 'bench') {
  const count = Number(process.argv[3]);
  const size = Number(process.argv[4]);
  const payload = Buffer.alloc(size, 7);
  const wss = new WebSocketServer({ host: '127.0.0.1', port: 0 });
  wss.on('listening', () => {
    let got = 0;
    let start = 0;
    wss.on('connection', (server) => {
      server.on('message', () => {
        if (++got === count) {
          const seconds = Number(process.hrtime.bigint() - start) / 1e9;
          console.log(JSON.stringify({ messages_per_second: count / seconds,
                                       mb_per_second: (count * size) / seconds / 1e6 }));
          process.exit(0);
        }
      });
    });
    const client = new WebSocket(`ws://127.0.0.1:${wss.address().port}/`);
    client.on('open', () => {
      start = process.hrtime.bigint();
      for (let i = 0; i < count; ++i) client.send(payload, { binary: true });
    });
  });
} else {
  console.error('usage: node peer.js echo-server | client <url> | bench <count> <size>');
  process.exit(2);
}
