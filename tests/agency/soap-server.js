'use strict';
// The agency's MN/LOC web service as the tests meet it: a SOAP 1.2 peer made
// with the `soap` package, serving MNLOC.wsdl over HTTPS (and, for the tests of
// the plain-http refusal, over HTTP) on loopback. RequestClientNumber answers
// from the clients table and ImportCalmain stores into "dspcalmain" of the
// test PostgreSQL server. Every request is kept so tests can read the wire
// content; /_control/ lets a test make the service misbehave.
//
// Usage: node soap-server.js <config.json>   (written by the start script)

const fs = require('fs');
const http = require('http');
const https = require('https');
const path = require('path');
const { EventEmitter } = require('events');
const soap = require('soap');
const { Pool } = require('pg');

const config = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const servicePath = '/MNLOC/MNLOC.asmx';

const pool = new Pool({
    host: config.pg.host,
    port: config.pg.port,
    database: config.pg.database,
    user: config.pg.user,
    password: config.pg.password,
    ssl: { ca: fs.readFileSync(config.caFile, 'utf8'), rejectUnauthorized: true, servername: 'localhost' },
    max: 4,
});

// What the tests may change or read.
let received = [];
let mode = 'normal';          // normal | http500 | garbage | hang | redirect | drip | oversize | fault:<operation> | holddescription
let publishedAddress = null;  // the address the description names; null: this service
const hanging = [];

function fault(text) {
    return { Fault: { Code: { Value: 'soap:Sender' }, Reason: { Text: text }, statusCode: 500 } };
}

function checkAgency(args, operation) {
    if (mode === `fault:${operation}`)
        throw fault(`${operation} is not available at the moment.`);
    if (Number(args.Agency_ID) !== Number(config.agencyId) || args.Agency_PWD !== config.agencyPassword)
        throw fault('The agency identifier or password was refused.');
}

function asArray(value) {
    if (value === undefined || value === null || value === '') return [];
    return Array.isArray(value) ? value : [value];
}

// "mm/dd/yyyy" with whatever separator the nurse's computer uses.
function parseDate(text) {
    const m = /^(\d{2})\D(\d{2})\D(\d{4})$/.exec(text || '');
    if (!m) throw fault(`The date "${text}" is not mm/dd/yyyy.`);
    return `${m[3]}-${m[1]}-${m[2]}`;
}

const operations = {
    async RequestClientNumber(args) {
        checkAgency(args, 'RequestClientNumber');
        const { rows } = await pool.query('SELECT "CLIENTNUM" FROM "TsvrmMloc"."clients" WHERE "SS" = $1', [args.SS || '']);
        return { RequestClientNumberResult: rows.length ? String(rows[0].CLIENTNUM) : '' };
    },
    async ImportCalmain(args) {
        checkAgency(args, 'ImportCalmain');
        const entries = asArray(args.Calmain && args.Calmain.Calmain);
        if (!entries.length) throw fault('No calendar entry was sent.');
        let id = '';
        for (const e of entries) {
            const clientnum = e.clientnum === undefined || e.clientnum === '' ? null : Number(e.clientnum);
            const { rows } = await pool.query(
                `INSERT INTO "TsvrmMloc"."dspcalmain"
                   ("CLIENTNUM", "DATE", "DESC", "TIME", "DAY", "STATUS", "username", "formid", "CNAME", "mnloc_version")
                 VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING "AUTOID"`,
                [clientnum, e.date === undefined ? null : parseDate(e.date), e.desc ?? null, e.time ?? null, e.day ?? null,
                 e.status ?? null, e.username ?? null, e.formid === undefined ? null : Number(e.formid), e.cname ?? null,
                 e.mnloc_version ?? null]);
            id = String(rows[0].AUTOID);
        }
        return { ImportCalmainResult: id };
    },
    async ImportMnloc(args) {
        checkAgency(args, 'ImportMnloc');
        return { ImportMnlocResult: true };
    },
    async ImportMnloc2(args) {
        checkAgency(args, 'ImportMnloc2');
        const items = asArray(args.MnlocFields && args.MnlocFields.MnlocFields);
        return { ImportMnloc2Result: { MnlocFields: items.map((_, i) => ({ error: `row ${i + 1} checked` })) } };
    },
};

const template = fs.readFileSync(path.join(__dirname, 'MNLOC.wsdl'), 'utf8');
function description(address) {
    return template.replaceAll('{{NAMESPACE}}', config.namespace).replaceAll('{{ADDRESS}}', address);
}

function readBody(req) {
    return new Promise((resolve, reject) => {
        const chunks = [];
        req.on('data', (c) => chunks.push(c));
        req.on('end', () => resolve(Buffer.concat(chunks)));
        req.on('error', reject);
    });
}

function control(req, res, body) {
    const what = req.url.slice('/_control/'.length);
    if (what === 'received') {
        res.setHeader('Content-Type', 'application/json');
        return res.end(JSON.stringify(received));
    }
    if (what === 'reset') {
        received = [];
        mode = 'normal';
        publishedAddress = null;
        while (hanging.length) hanging.pop().destroy();
        return res.end('ok');
    }
    if (what === 'mode') {
        mode = body.toString('utf8');
        return res.end('ok');
    }
    if (what === 'address') {
        publishedAddress = body.toString('utf8') || null;
        return res.end('ok');
    }
    res.statusCode = 404;
    res.end('unknown control');
}

function start(server, scheme) {
    // The soap package answers through an emitter of our own, so every request
    // passes here first: it is recorded, and the misbehaving modes answer
    // before the package sees it.
    const soapSide = new EventEmitter();
    soapSide.address = () => server.address();
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
        const own = `${scheme}://127.0.0.1:${server.address().port}${servicePath}`;
        const soapServer = soap.listen(soapSide, {
            path: servicePath,
            services: { MNLOC: { MNLOCSoap: operations, MNLOCSoap12: operations } },
            xml: description(own),
            forceSoap12Headers: true,
            suppressStack: true,
        });
        // Texts arrive as sent: the calendar status begins with seven blanks.
        soapServer.wsdl.options.preserveWhitespace = true;
        server.on('request', async (req, res) => {
            const body = await readBody(req);
            if (req.url.startsWith('/_control/')) return control(req, res, body);
            received.push({ scheme, method: req.method, url: req.url,
                            contentType: req.headers['content-type'] || '', body: body.toString('utf8') });
            // The description is held until the reset; the request stays recorded, so a test can see it waits.
            if (req.method === 'GET' && mode === 'holddescription') return hanging.push(res);
            if (req.method === 'GET' && /\?wsdl$/i.test(req.url) && publishedAddress !== null) {
                res.setHeader('Content-Type', 'text/xml; charset=utf-8');
                return res.end(description(publishedAddress));
            }
            if (req.method === 'POST' && mode !== 'normal') {
                if (mode === 'hang') return hanging.push(res);
                if (mode === 'drip') {
                    // A byte every 100 ms, never the end: only an overall deadline cuts it off.
                    res.setHeader('Content-Type', 'application/soap+xml; charset=utf-8');
                    res.write('<');
                    const drip = setInterval(() => res.write(' '), 100);
                    res.on('close', () => clearInterval(drip));
                    return hanging.push(res);
                }
                if (mode === 'oversize') {
                    // 8 MB without a length announced: the reader must stop counting bytes.
                    res.setHeader('Content-Type', 'application/soap+xml; charset=utf-8');
                    res.on('error', () => {});
                    res.write('<?xml version="1.0"?><x>');
                    res.write(Buffer.alloc(8 * 1024 * 1024, 0x61));
                    return res.end('</x>');
                }
                if (mode === 'http500') { res.statusCode = 500; return res.end('Internal Server Error'); }
                if (mode === 'garbage') { res.setHeader('Content-Type', 'text/html'); return res.end('<html><body>Service Unavailable'); }
                if (mode === 'redirect') { res.statusCode = 307; res.setHeader('Location', `https://agency.invalid${servicePath}`); return res.end(); }
            }
            req.body = body;
            soapSide.emit('request', req, res);
        });
        resolve({ server, soapServer });
    }));
}

(async () => {
    const secure = https.createServer({ key: fs.readFileSync(config.keyFile), cert: fs.readFileSync(config.certFile) });
    const plain = http.createServer();
    await start(secure, 'https');
    await start(plain, 'http');
    await pool.query('SELECT 1');
    fs.writeFileSync(config.portsFile + '.part', JSON.stringify({ https: secure.address().port, http: plain.address().port }));
    fs.renameSync(config.portsFile + '.part', config.portsFile);
    console.log(`MN/LOC stand-in listening: https ${secure.address().port}, http ${plain.address().port}`);
})().catch((e) => {
    console.error('MN/LOC stand-in failed to start:', e);
    process.exit(1);
});

process.on('SIGTERM', () => { pool.end().finally(() => process.exit(0)); });
